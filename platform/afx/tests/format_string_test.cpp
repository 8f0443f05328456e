// The class library's string helpers.
#include <afx/AfxStrings.h>

#include <gtest/gtest.h>

// The patterns come from the string table by number. A '%' without a digit after it stays as it
// is, as in "100% sure".
TEST(FormatString, InsertsTakeThePlaceOfPercentDigits) {
  CString text;
  AfxFormatString2(text, 110, "kareg.txt", "System");
  EXPECT_EQ(text, "kareg.txt was not found in System.");
  AfxFormatString2(text, 111, "A", "%1");  // an insert is not expanded again
  EXPECT_EQ(text, "%1, then A; 100% sure: A");
  AfxFormatString1(text, 110, "x");
  // A place without an insert becomes empty.
  EXPECT_EQ(text, "x was not found in .");
  // An unknown number clears the text left by the call before.
  AfxFormatString1(text, 9999, "x");
  EXPECT_EQ(text, "");
}

TEST(FormatString, ExtractSubString) {
  struct Case {
    const char* full;
    int index;
    char separator;
    BOOL found;
    const char* piece;
  };
  // Two separators in a row enclose an empty piece that counts as found, while an index past the
  // end does not.
  const Case cases[] = {
      {"Open\nOpen a file", 1, '\n', TRUE, "Open a file"},
      {"a|b||d", 2, '|', TRUE, ""},
      {"a|b||d", 3, '|', TRUE, "d"},
      {"a|b||d", 4, '|', FALSE, ""},
      {"", 0, '|', TRUE, ""},
      {"abc", -1, '|', FALSE, ""},
      {nullptr, 0, '|', FALSE, ""},
  };
  for (const Case& c : cases) {
    // Starts with old text to show that a failed call empties it.
    CString piece("stale");
    EXPECT_EQ(AfxExtractSubString(piece, c.full, c.index, c.separator), c.found) << c.index;
    EXPECT_EQ(piece, c.piece) << c.index;
  }
}
