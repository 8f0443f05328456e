// BSTR strings and UTF-8 conversions.
#include <gtest/gtest.h>

#include <cstring>

#include <win32/oleauto.h>

namespace {

// Checks the memory layout and ownership of BSTR strings and their conversion from and to UTF-8.
// The helper here reads the 32-bit byte count stored in the four bytes before the text, so that
// the layout is tested apart from SysStringByteLen. It must not be given a null BSTR.
uint32_t StoredByteLength(BSTR bstr) {
  uint32_t length;
  memcpy(&length, reinterpret_cast<const char*>(bstr) - 4, 4);
  return length;
}

TEST(Bstr, KeepsItsByteLengthBeforeTheTextAndAZeroAfterIt) {
  const OLECHAR text[] = {u'a', 0, u'b', u'c'};
  BSTR bstr = SysAllocStringLen(text, 4);
  ASSERT_NE(bstr, nullptr);
  // Four characters of two bytes each make 8; the terminator is not counted.
  EXPECT_EQ(StoredByteLength(bstr), 8u);
  EXPECT_EQ(SysStringLen(bstr), 4u) << "zeros inside count";
  EXPECT_EQ(SysStringByteLen(bstr), 8u);
  EXPECT_EQ(bstr[4], 0);
  EXPECT_EQ(memcmp(bstr, text, sizeof text), 0);
  SysFreeString(bstr);

  BSTR bytes = SysAllocStringByteLen("xyz", 3);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(SysStringByteLen(bytes), 3u);
  // The length in characters is rounded down: 3 bytes hold one whole character.
  EXPECT_EQ(SysStringLen(bytes), 1u);
  EXPECT_EQ(memcmp(bytes, "xyz\0\0", 5), 0) << "a whole zero character after an odd length";
  SysFreeString(bytes);
}

TEST(Bstr, NullStandsForTheEmptyString) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
  // Allocating from empty text gives a real string of length zero, which must be freed, unlike the
  // null result above.
  BSTR empty = SysAllocString(u"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);
}

TEST(Bstr, ReallocationReplacesTheString) {
  BSTR bstr = SysAllocString(u"first");
  ASSERT_TRUE(SysReAllocString(&bstr, u"second text"));
  EXPECT_EQ(W32Utf8FromBstr(bstr), "second text");
  // The source is the string being replaced, so it must be copied before the old memory is freed.
  ASSERT_TRUE(SysReAllocStringLen(&bstr, bstr, 6)) << "the new text may come from the old string";
  EXPECT_EQ(W32Utf8FromBstr(bstr), "second");
  EXPECT_FALSE(SysReAllocString(nullptr, u"x"));
  SysFreeString(bstr);
}

TEST(Bstr, ConvertsFromAndToUtf8) {
  const char text[] = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5";  // A, e acute, euro, a musical note
  BSTR bstr = W32BstrFromUtf8(text);
  // Ten bytes of UTF-8 become five units: one for each of the first three characters and a
  // surrogate pair for the note.
  EXPECT_EQ(SysStringLen(bstr), 5u);
  EXPECT_EQ(W32Utf8FromBstr(bstr), text);
  SysFreeString(bstr);
  EXPECT_EQ(W32BstrFromUtf8(nullptr), nullptr);
  EXPECT_EQ(W32Utf8FromBstr(nullptr), "") << "a null BSTR is the empty string";
}

}  // namespace
