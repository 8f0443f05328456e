/*
 * Checks the FindFirstFile, FindNextFile and FindClose sequence on folders filled by TempFolder:
 * which names a pattern matches, which error ends or refuses a search, and what the find data
 * holds. FindAll runs a whole search and returns its names, so the pattern table needs just the
 * expected lists.
 */
#include <win32/kernel.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "temp_folder.h"

namespace {

// Returns an empty list if the search cannot start. lastError receives the reason for that, or,
// after a search that ran, the error that ended it, normally ERROR_NO_MORE_FILES.
std::vector<std::string> FindAll(const std::string& pattern, DWORD* lastError = nullptr) {
  std::vector<std::string> names;
  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile(pattern.c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) {
    if (lastError) *lastError = GetLastError();
    return names;
  }
  do names.push_back(data.cFileName);
  while (FindNextFile(h, &data));
  // Read before FindClose, which could replace it.
  if (lastError) *lastError = GetLastError();
  EXPECT_TRUE(FindClose(h));
  // A folder lists its entries in no fixed order. The sort is by byte value, so capitals come
  // first and the expected lists start with "TWO.TDV".
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FindFiles, WildcardsMatchWithoutRegardToCase) {
  TempFolder dir;
  for (const char* name : {"one.tdv", "TWO.TDV", "three.tdvx", "ab.txt", "abc.txt", "noext", "x.tdv.bak"})
    dir.Write(std::string("Devices/") + name, "1234");
  std::string devices = dir.path() + "\\devices\\";
  using Names = std::vector<std::string>;
  struct Case {
    const char* pattern;
    Names expected;
  } cases[] = {
      {"*.tdv", {"TWO.TDV", "one.tdv"}},
      {"*.TDV*", {"TWO.TDV", "one.tdv", "three.tdvx", "x.tdv.bak"}},
      {"a?.txt", {"ab.txt"}},
      {"a??.txt", {"abc.txt"}},
      {"ab*.txt", {"ab.txt", "abc.txt"}},
      {"NOEXT", {"noext"}},
      {"*.*", {".", "..", "TWO.TDV", "ab.txt", "abc.txt", "noext", "one.tdv", "three.tdvx", "x.tdv.bak"}},
  };
  // "*.*" matches every entry, even "noext" without a dot and the "." and ".." folders, while
  // "*.tdv" must not match "three.tdvx". Each '?' stands for one character, so "a?.txt" leaves out
  // "abc.txt".
  for (const Case& c : cases) EXPECT_EQ(FindAll(devices + c.pattern), c.expected) << c.pattern;

  DWORD error = 0;
  EXPECT_TRUE(FindAll(devices + "*.none", &error).empty());
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(FindAll(dir.path() + "/nowhere/*", &error).empty());
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  FindAll(devices + "*.tdv", &error);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_NO_MORE_FILES));
}

TEST(FindFiles, FillsAttributesAndSizes) {
  TempFolder dir;
  // Nine bytes are written, which is the size expected below.
  dir.Write("Wizards/rig/setup.twz", "123456789");
  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile((dir.path() + "/Wizards/*").c_str(), &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  std::set<std::string> folders;
  do
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) folders.insert(data.cFileName);
  while (FindNextFile(h, &data));
  FindClose(h);
  EXPECT_EQ(folders, (std::set<std::string>{".", "..", "rig"}));

  h = FindFirstFile((dir.path() + "/wizards/RIG/*.twz").c_str(), &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "setup.twz");
  EXPECT_EQ(data.nFileSizeLow, 9u);
  EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  SYSTEMTIME st;
  ASSERT_TRUE(FileTimeToSystemTime(&data.ftLastWriteTime, &st));
  // A loose bound on a file written just now; it catches a time converted from the wrong starting
  // year.
  EXPECT_GE(st.wYear, 2020);
  FindClose(h);
  EXPECT_FALSE(FindClose(h));
}

}  // namespace
