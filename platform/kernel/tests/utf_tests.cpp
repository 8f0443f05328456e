// UTF-8 and UTF-16 conversions: well-formed text both ways, and each kind of
// ill-formed input replaced without reading past the given length.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <win32/utf.h>
#include <win32/window_text.h>

namespace {

constexpr char16_t R = W32_REPLACEMENT_CHARACTER;

TEST(Utf, ConvertsBothWaysWithSurrogatePairs) {
  const char text[] = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5";  // A, e acute, euro, a musical note
  const std::u16string wide = W32Utf16FromUtf8(text);
  ASSERT_EQ(wide, (std::u16string{u'A', 0x00E9, 0x20AC, 0xD83C, 0xDFB5}));
  EXPECT_EQ(W32Utf8FromUtf16(wide.c_str()), text);
  EXPECT_EQ(W32Utf16FromUtf8("a\0b", 3), (std::u16string{u'a', 0, u'b'})) << "a length carries zeros";
  EXPECT_EQ(W32Utf16FromUtf8(nullptr), u"");
  EXPECT_EQ(W32Utf8FromUtf16(nullptr, 4), "");
}

struct Ill {
  const char* name;
  std::string utf8;
  std::u16string wide;
};

TEST(Utf, ReplacesEachMaximalIllFormedPartOfUtf8WithOneReplacementCharacter) {
  const Ill cases[] = {
      {"a byte that starts nothing", "a\xFF" "b", {u'a', R, u'b'}},
      {"a lone continuation byte", "\x80z", {R, u'z'}},
      {"a two-byte overlong form", "\xC0\xAF", {R, R}},
      {"a three-byte overlong form", "\xE0\x80\xAF", {R, R, R}},
      {"an encoded surrogate", "\xED\xA0\x80", {R, R, R}},
      {"a value above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"cut short by the end", "x\xE2\x82", {u'x', R}},
      {"cut short by an ASCII byte", "\xE2\x82" "A", {R, u'A'}},
      {"cut short by another lead byte", "\xF0\x9F\x8E\xC3\xA9", {R, 0x00E9}},
      {"the highest value", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
  };
  for (const Ill& c : cases) {
    // On the heap with no terminator, so reading past the end is caught.
    std::vector<char> bytes(c.utf8.begin(), c.utf8.end());
    EXPECT_EQ(W32Utf16FromUtf8(bytes.data(), bytes.size()), c.wide) << c.name;
  }
}

TEST(Utf, StopsAtTheGivenLength) {
  std::vector<char> euro = {'\xE2', '\x82', '\xAC'};
  EXPECT_EQ(W32Utf16FromUtf8(euro.data(), 2), (std::u16string{R})) << "the last byte lies beyond the length";
  size_t position = 3;
  EXPECT_EQ(W32DecodeUtf8(euro.data(), 3, &position), 0u);
  EXPECT_EQ(position, 3u) << "nothing left to read: the position stays";

  const char16_t pair[] = {0xD83C, 0xDFB5};
  EXPECT_EQ(W32Utf8FromUtf16(pair, 1), "\xEF\xBF\xBD") << "the low half lies beyond the length";
}

TEST(Utf, ReplacesUnpairedSurrogatesOfUtf16) {
  const char16_t lone[] = {0xD800, u'z', 0};
  EXPECT_EQ(W32Utf8FromUtf16(lone), "\xEF\xBF\xBDz");
  const char16_t reversed[] = {0xDFB5, 0xD83C, 0};
  EXPECT_EQ(W32Utf8FromUtf16(reversed), "\xEF\xBF\xBD\xEF\xBF\xBD");
  std::string out;
  W32AppendUtf8(out, 0x110000);
  W32AppendUtf8(out, 0xDC00);
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD") << "no code point to write";
  std::u16string wide;
  W32AppendUtf16(wide, 0xD800);
  EXPECT_EQ(wide, (std::u16string{R}));
}

}  // namespace

// Window text: UTF-8 where it is well formed, else each byte a character of the Western code page; as
// UTF-8 for those who read only that.
TEST(Utf, WindowTextFallsBackToTheWesternCodePageByteByByte) {
  const struct {
    const char *text;
    const char *utf8;
  } cases[] = {
      {"\xE6\xB5\x8B\xE8\xAF\x95", "\xE6\xB5\x8B\xE8\xAF\x95"},  // Chinese, well formed
      {"\xB1" "3 dB", "\xC2\xB1" "3 dB"},                         // plus-minus of the code page
      {"\x80\x81\x9F", "\xE2\x82\xAC\xEF\xBF\xBD\xC5\xB8"},      // euro, a byte without a character, Y diaeresis
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},                           // U+FFFD written out stays itself
      {"\xE6\xB5" "A", "\xC3\xA6\xC2\xB5" "A"},                   // a cut-short character: its bytes
  };
  for (const auto &c : cases) EXPECT_EQ(W32Utf8FromText(c.text, std::strlen(c.text)), c.utf8) << c.text;
  EXPECT_EQ(W32Utf8FromText(nullptr, 3), "");
}

// Text kept within a size is cut between characters: a letter that does not fit whole is left out, UTF-8
// and the code page's bytes alike.
TEST(Utf, WindowTextIsCutBetweenCharacters) {
  const std::string a78(78, 'a');
  const struct {
    std::string text;
    size_t maxBytes;
    size_t kept;
  } cases[] = {
      {a78 + "\xC3\xA9" "b", 79, 78},         // é over the limit: left out whole
      {a78 + "\xC3\xA9" "b", 80, 80},         // é just fits
      {"ab\xE4\xB8\xAD", 4, 2},                // 中 cut at either of its later bytes
      {"ab\xE4\xB8\xAD", 3, 2},
      {"\xF0\x9F\x8E\xB5x", 3, 0},             // a four-byte letter alone
      {"ab\xB1" "3", 3, 3},                    // a code-page byte is a letter of its own
      {"abc", 3, 3},
      {"abc", 0, 0},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(W32TextFitLength(c.text.data(), c.text.size(), c.maxBytes), c.kept) << c.text;
    EXPECT_EQ(W32CutText(c.text, c.maxBytes), c.text.substr(0, c.kept)) << c.text;
  }

  char field[80];
  EXPECT_EQ(W32CopyText(field, sizeof field, (a78 + "\xC3\xA9" "b").c_str()), 78u);
  EXPECT_EQ(std::string(field), a78);
  char small[4] = "xyz";
  EXPECT_EQ(W32CopyText(small, sizeof small, nullptr), 0u);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(W32CopyText(small, 0, "abc"), 0u);

  // A path goes whole or not at all: the field keeps what it held.
  char path[8] = "old";
  EXPECT_FALSE(W32CopyWholeText(path, sizeof path, "/tmp/abc"));
  EXPECT_STREQ(path, "old");
  EXPECT_TRUE(W32CopyWholeText(path, sizeof path, "/tmp/ab"));
  EXPECT_STREQ(path, "/tmp/ab");
  EXPECT_TRUE(W32CopyWholeText(path, sizeof path, nullptr));
  EXPECT_STREQ(path, "");
}
