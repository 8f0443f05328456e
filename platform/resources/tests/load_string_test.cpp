// String tables: UTF-8 text from the right module, truncation on whole
// characters, missing strings, and the UTF-16 forms.
#include "test_ids.h"
#include "test_library.h"

#include <win32/resources.h>

#include <cstring>
#include <string>

namespace {

TEST_F(TestLibrary, LoadsExactUtf8TextFromEachModule) {
  char buffer[64];
  // The result counts UTF-8 bytes without the NUL: four characters of three bytes each make 12.
  EXPECT_EQ(LoadString(library, IDS_ANALYSIS, buffer, sizeof buffer), 12);
  EXPECT_STREQ(buffer, "实时分析");
  EXPECT_EQ(LoadString(library, IDS_TITLE, buffer, sizeof buffer), 13);
  EXPECT_STREQ(buffer, "Library title");
  EXPECT_EQ(LoadString(nullptr, IDS_TITLE, buffer, sizeof buffer), 13);
  EXPECT_STREQ(buffer, "Program title");
  // The program has no such string, and the lookup does not fall back to the library that has it.
  EXPECT_EQ(LoadString(nullptr, IDS_ANALYSIS, buffer, sizeof buffer), 0);

  std::string text;
  ASSERT_TRUE(W32LoadStringText(library, IDS_MIXED, text));
  EXPECT_EQ(text, "Pegel: 3 dB — 实时分析 ok");
  ASSERT_TRUE(W32LoadStringText(library, IDS_LAST_OF_BLOCK, text));
  EXPECT_EQ(text, "last of its block");
  ASSERT_TRUE(W32LoadStringText(library, IDS_HIGH, text));
  EXPECT_EQ(text, "high id");
}

TEST_F(TestLibrary, TruncatesOnWholeCharacters) {
  struct Case {
    int bufferMax;
    // One byte goes to the NUL and each character takes three. A buffer of 12 leaves 11 bytes,
    // enough for three characters (9), and 13 is the first size that holds all four.
    const char *expected;
  } cases[] = {{1, ""}, {3, ""}, {4, "实"}, {7, "实时"}, {12, "实时分"}, {13, "实时分析"}};
  for (const Case &c : cases) {
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    const int copied = LoadString(library, IDS_ANALYSIS, buffer, c.bufferMax);
    EXPECT_STREQ(buffer, c.expected) << "buffer of " << c.bufferMax;
    EXPECT_EQ(copied, static_cast<int>(std::strlen(c.expected)));
    // The largest case is 13 and the buffer has 16 bytes, so this index stays in range.
    EXPECT_EQ(buffer[c.bufferMax], '#') << "wrote past the buffer of " << c.bufferMax;
  }
}

TEST_F(TestLibrary, MissingStringsAndBadBuffers) {
  char buffer[8] = "keep";
  // Absent from blocks that exist (2, 16, 30) and from a block that does not (5000).
  for (UINT id : {2u, 16u, 5000u, 30u}) {
    // Clearing the error first shows that each call sets it anew.
    SetLastError(0);
    // Id 2 is slot 2 of block 1, ids 16 and 30 are slots 0 and 14 of block 2, and 5000 falls in
    // block 313.
    EXPECT_EQ(LoadString(library, id, buffer, sizeof buffer), 0) << id;
    // LoadString empties the buffer before it searches, so the old text does not survive a failed
    // lookup.
    EXPECT_STREQ(buffer, "") << id;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND)) << id;
  }
  std::strcpy(buffer, "keep");
  EXPECT_EQ(LoadString(library, IDS_ANALYSIS, buffer, 0), 0);
  // With a size of 0 there is no room even for the NUL, so the buffer must stay untouched.
  EXPECT_STREQ(buffer, "keep");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(LoadString(library, IDS_ANALYSIS, nullptr, 8), 0);
  std::string text = "keep";
  EXPECT_FALSE(W32LoadStringText(library, 2, text));
  // Unlike LoadString, this form assigns its output only when the string is found.
  EXPECT_EQ(text, "keep");
}

TEST_F(TestLibrary, Utf16Forms) {
  const WCHAR *stored = nullptr;
  // With a size of 0 the call stores a pointer through its buffer argument, hence the cast. The
  // stored text has no NUL, so the 4 returned is needed to know where it ends.
  EXPECT_EQ(LoadStringW(library, IDS_ANALYSIS, reinterpret_cast<LPWSTR>(&stored), 0), 4);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::u16string(stored, 4), u"实时分析");

  WCHAR buffer[3];
  // Sizes are in UTF-16 code units here: three hold two characters and the NUL.
  EXPECT_EQ(LoadStringW(library, IDS_ANALYSIS, buffer, 3), 2);
  EXPECT_EQ(std::u16string(buffer), u"实时");
  EXPECT_EQ(LoadStringW(library, 2, buffer, 3), 0);
  EXPECT_EQ(buffer[0], u'\0');
}

}  // namespace
