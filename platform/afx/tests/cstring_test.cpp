/*
 * Pins down the string class's behaviour at its edges: positions outside the text, searches
 * without a match, case changes, edits, direct buffer access and loading from string resources.
 * Lengths and positions count bytes, not characters.
 */
#include <afx/CString.h>

#include <gtest/gtest.h>

#include <cstring>

TEST(CString, SlicingClampsToTheText) {
  CString s("Presets\\Preset3");
  EXPECT_STREQ(s.Left(7), "Presets");
  EXPECT_STREQ(s.Right(7), "Preset3");
  EXPECT_STREQ(s.Mid(8), "Preset3");
  EXPECT_STREQ(s.Mid(8, 3), "Pre");
  EXPECT_STREQ(s.Mid(40), "");
  EXPECT_STREQ(s.Left(-2), "");
  EXPECT_STREQ(s.Right(99), "Presets\\Preset3");
  // A negative start counts as 0 and the length stays 2.
  EXPECT_STREQ(s.Mid(-3, 2), "Pr");
}

TEST(CString, FindAndCompare) {
  CString s("a=b=c");
  EXPECT_EQ(s.Find('='), 1);
  EXPECT_EQ(s.Find('=', 2), 3);
  EXPECT_EQ(s.Find('=', 5), -1);
  EXPECT_EQ(s.Find("b=c"), 2);
  EXPECT_EQ(s.Find("x"), -1);
  EXPECT_EQ(s.ReverseFind('='), 3);
  // The earliest position of either character wins: 'b' at 2 comes before 'c' at 4.
  EXPECT_EQ(s.FindOneOf("cb"), 2);
  EXPECT_EQ(CString("$DUMMY").CompareNoCase("$dummy"), 0);
  EXPECT_LT(CString("Bass").Compare("Hall"), 0);
  EXPECT_NE(CString("abc").CompareNoCase("abd"), 0);
  EXPECT_TRUE(CString("x") == "x");
  EXPECT_TRUE(CString("x") != CString("y"));
}

TEST(CString, CaseChangesAsciiOnlyAndKeepsUtf8) {
  CString s("Quentro 频谱 Ab");
  s.MakeUpper();
  EXPECT_STREQ(s, "QUENTRO 频谱 AB");
  s.MakeLower();
  EXPECT_STREQ(s, "quentro 频谱 ab");
  // Each of the two characters takes three bytes in UTF-8.
  EXPECT_EQ(CString("频谱").GetLength(), 6);
}

TEST(CString, TrimAndEdit) {
  CString s(" \t name \r\n");
  s.TrimLeft();
  s.TrimRight();
  EXPECT_STREQ(s, "name");
  CString t("xxabcxx");
  t.TrimLeft('x');
  t.TrimRight("x");
  EXPECT_STREQ(t, "abc");
  CString r("a\\b\\c");
  // Inserted text is not searched again, so two backslashes become four, which Remove then counts.
  EXPECT_EQ(r.Replace("\\", "\\\\"), 2);
  EXPECT_STREQ(r, "a\\\\b\\\\c");
  EXPECT_EQ(r.Remove('\\'), 4);
  EXPECT_STREQ(r, "abc");
  r.Insert(1, "--");
  r.Delete(0);
  EXPECT_STREQ(r, "--bc");
  EXPECT_STREQ(CString('-', 3) + "x" + CString("y") + 'z', "---xyz");
}

TEST(CString, FormatGrowsAsNeeded) {
  CString s;
  s.Format("%d|%f|%s", -1, 0.02, std::string(5000, 'q').c_str());
  // 12 characters before the long text, 5012 in all.
  EXPECT_EQ(s.GetLength(), static_cast<int>(std::strlen("-1|0.020000|")) + 5000);
  EXPECT_EQ(s.Left(12), "-1|0.020000|");
}

TEST(CString, BufferRoundTrip) {
  CString s("abc");
  char* p = s.GetBuffer(10);
  EXPECT_STREQ(p, "abc");
  std::strcpy(p, "0123456789");
  s.ReleaseBuffer();
  EXPECT_STREQ(s, "0123456789");
  // Ending the text by hand at index 2 works because ReleaseBuffer without a length measures up to
  // the terminator.
  s.GetBuffer(4)[2] = '\0';
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 2);
  s.GetBufferSetLength(5);
  // An explicit length cuts the text there: "01" becomes "0".
  s.ReleaseBuffer(1);
  EXPECT_STREQ(s, "0");
}

TEST(CString, LoadStringFromTheResourceModule) {
  CString s("old");
  ASSERT_TRUE(s.LoadString(100));
  EXPECT_STREQ(s, "VEL Quentro");
  ASSERT_TRUE(s.LoadString(101));
  EXPECT_STREQ(s, "实时分析 = \"ok\"");
  // A failed load empties the string instead of keeping the earlier text.
  EXPECT_FALSE(s.LoadString(102));
  EXPECT_STREQ(s, "");
}
