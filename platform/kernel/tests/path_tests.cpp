#include <win32/kernel.h>

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace {

TEST(MapPath, SlashesAndDriveLetters) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"System\\kareg.txt", "System/kareg.txt"},
      {"C:\\dir\\x.wav", "/dir/x.wav"},
      {"d:/mixed\\seps/f", "/mixed/seps/f"},
      {"/home/u/x.ref", "/home/u/x.ref"},
      {"c:rel\\f", "rel/f"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(W32MapPath(c.in), c.out) << c.in;
}

TEST(MapPath, FindsEachComponentWithoutRegardToCase) {
  TempFolder dir;
  dir.Write("Weighting/A-Curve.REF", "x");
  dir.Write("System/kareg.txt", "y");
  std::string root = dir.path();

  EXPECT_EQ(W32MapPath((root + "\\WEIGHTING\\a-curve.ref").c_str()), root + "/Weighting/A-Curve.REF");
  EXPECT_EQ(W32MapPath((root + "/system/KAREG.TXT").c_str()), root + "/System/kareg.txt");
  // A missing file keeps its spelling; its folder is still found.
  EXPECT_EQ(W32MapPath((root + "\\SYSTEM\\New.txt").c_str()), root + "/System/New.txt");
  // Below a missing folder nothing is looked up.
  EXPECT_EQ(W32MapPath((root + "\\nope\\system").c_str()), root + "/nope/system");
}

TEST(MapPath, RelativePathsStayRelative) {
  TempFolder dir;
  dir.Write("Data/File.txt", "z");
  char old[4096];
  ASSERT_GT(GetCurrentDirectory(sizeof old, old), 0u);
  ASSERT_TRUE(SetCurrentDirectory(dir.path().c_str()));
  EXPECT_EQ(W32MapPath("data\\FILE.TXT"), "Data/File.txt");
  EXPECT_EQ(W32MapPath(".\\DATA\\file.txt"), "./Data/File.txt");
  char full[4096];
  LPSTR part = nullptr;
  DWORD n = GetFullPathName("data\\..\\Data\\file.txt", sizeof full, full, &part);
  EXPECT_EQ(std::string(full, n), dir.path() + "/Data/File.txt");
  ASSERT_NE(part, nullptr);
  EXPECT_STREQ(part, "File.txt");
  ASSERT_TRUE(SetCurrentDirectory(old));
}

TEST(CurrentDirectory, ReportsNeededSizeAndMissingFolders) {
  char tiny[2];
  DWORD needed = GetCurrentDirectory(sizeof tiny, tiny);
  char big[4096];
  DWORD length = GetCurrentDirectory(sizeof big, big);
  EXPECT_EQ(needed, length + 1);
  EXPECT_FALSE(SetCurrentDirectory("/no/such/folder/anywhere"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
