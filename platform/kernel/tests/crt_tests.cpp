/*
 * Checks the C runtime calls and the lstr string functions that the program uses: comparisons,
 * number formatting, path splitting and joining, and file calls. The file tests create real files
 * in a TempFolder under one spelling and open them under another, with backslashes and different
 * case, so they pass only if the path is mapped to the name on disk.
 */
#include <win32/crt.h>
#include <win32/kernel.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "temp_folder.h"

namespace {

TEST(Crt, CaseInsensitiveAndByteComparisons) {
  EXPECT_EQ(_stricmp("$Dummy", "$dummy"), 0);
  EXPECT_LT(_stricmp("abc", "ABD"), 0);
  EXPECT_GT(stricmp("None", "mixed"), 0);
  EXPECT_EQ(_strnicmp("KEYvalue", "keyOTHER", 3), 0);
  // The fourth characters, 'v' and 'o', differ; a count of 3 stops before them.
  EXPECT_NE(_strnicmp("KEYvalue", "keyOTHER", 4), 0);
  // Bytes are compared as they are, without case folding: 'Z' is 0x5A and 'a' is 0x61.
  EXPECT_LT(_mbscmp(reinterpret_cast<const unsigned char*>("Zebra"), reinterpret_cast<const unsigned char*>("apple")), 0);
  // 0xC3 must count as 195, above 'z' at 122; compared as a signed char it would be negative and
  // sort first.
  EXPECT_GT(_mbscmp(reinterpret_cast<const unsigned char*>("\xc3\xa9"), reinterpret_cast<const unsigned char*>("z")), 0);
}

TEST(Crt, NumbersToText) {
  char buf[80];
  EXPECT_STREQ(_itoa(-1234, buf, 10), "-1234");
  EXPECT_STREQ(_itoa(255, buf, 16), "ff");
  // Only base 10 writes a minus sign; other bases show the 32-bit pattern.
  EXPECT_STREQ(_itoa(-1, buf, 16), "ffffffff");
  EXPECT_STREQ(_itoa(5, buf, 2), "101");
  EXPECT_STREQ(_ltoa(-2147483647L - 1, buf, 10), "-2147483648");
  // A base below 2 has no digits to write with, so the result is an empty string.
  EXPECT_STREQ(_itoa(7, buf, 1), "");
}

TEST(Crt, SplitAndMakePaths) {
  char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT], path[_MAX_PATH];
  _splitpath("C:\\Program Files\\Quentro\\ka.exe", drive, dir, fname, ext);
  EXPECT_STREQ(drive, "C:");
  EXPECT_STREQ(dir, "\\Program Files\\Quentro\\");
  EXPECT_STREQ(fname, "ka");
  EXPECT_STREQ(ext, ".exe");
  // Only the last dot starts the extension, so "trace.v2" stays whole; a null output pointer skips
  // that part.
  _splitpath("/home/u/trace.v2.ref", drive, dir, fname, nullptr);
  EXPECT_STREQ(drive, "");
  EXPECT_STREQ(dir, "/home/u/");
  EXPECT_STREQ(fname, "trace.v2");
  _splitpath("noext", nullptr, dir, fname, ext);
  EXPECT_STREQ(dir, "");
  EXPECT_STREQ(fname, "noext");
  EXPECT_STREQ(ext, "");

  _makepath(path, "c", "\\dir", "file", "txt");
  EXPECT_STREQ(path, "c:\\dir\\file.txt");
  // Separators are added only where they are missing: the folder already ends in a slash and the
  // extension already has its dot.
  _makepath(path, nullptr, "/home/u/", "x", ".ref");
  EXPECT_STREQ(path, "/home/u/x.ref");
  std::string longName(400, 'n');
  _makepath(path, nullptr, nullptr, longName.c_str(), nullptr);
  // A result that is too long is cut to fit, leaving room for the terminating NUL.
  EXPECT_EQ(strlen(path), static_cast<size_t>(_MAX_PATH - 1));
}

TEST(Crt, FileCallsMapProgramPaths) {
  TempFolder dir;
  dir.Write("System/kareg.txt", "line\n");
  std::string program = dir.path() + "\\SYSTEM\\KAREG.TXT";
  FILE* f = w32_fopen(program.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[16];
  EXPECT_STREQ(fgets(line, sizeof line, f), "line\n");
  fclose(f);
  EXPECT_EQ(w32_access(program.c_str(), 0), 0);
  struct stat st;
  EXPECT_EQ(w32_stat(program.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 5);
  // The target folder is found as "System" despite the lower case, while the new file name is
  // created as spelled, which the Read below relies on.
  EXPECT_EQ(w32_rename(program.c_str(), (dir.path() + "\\system\\other.txt").c_str()), 0);
  EXPECT_EQ(dir.Read("System/other.txt"), "line\n");
  EXPECT_EQ(w32_remove((dir.path() + "\\SYSTEM\\OTHER.TXT").c_str()), 0);
  EXPECT_NE(w32_access(program.c_str(), 0), 0);
}

// The open of the program's data files takes regular files only, and never
// waits: a FIFO with no writer is refused at once (before, the start hung on it).
TEST(Crt, DataFilesOpenOnlyAsRegularFiles) {
  TempFolder dir;
  dir.Write("Devices/mmtypes.txt", "[Block]\n");
  FILE* f = w32_fopen_regular((dir.path() + "\\DEVICES\\MMTYPES.TXT").c_str());
  ASSERT_NE(f, nullptr);
  char line[16];
  EXPECT_STREQ(fgets(line, sizeof line, f), "[Block]\n");
  fclose(f);

  ASSERT_EQ(mkfifo((dir / "fifo.txt").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.txt");
  std::filesystem::create_symlink(dir / "b.txt", dir / "a.txt");
  std::filesystem::create_symlink(dir / "a.txt", dir / "b.txt");
  // The two links point at each other, so opening a.txt ends in ELOOP. Both the FILE* call and the
  // descriptor call must refuse each name with the same errno.
  const struct {
    const char* name;
    int error;
  } refused[] = {{"fifo.txt", EINVAL}, {"folder.txt", EISDIR}, {"a.txt", ELOOP}, {"missing.txt", ENOENT}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    // errno is cleared before each call so that a value left by the previous one cannot satisfy
    // the check.
    errno = 0;
    EXPECT_EQ(w32_fopen_regular((dir / c.name).c_str()), nullptr);
    EXPECT_EQ(errno, c.error);
    errno = 0;
    EXPECT_EQ(w32_open_regular((dir / c.name).c_str()), -1);
    EXPECT_EQ(errno, c.error);
  }
}

}  // namespace

namespace {

// Every pair is compared in both directions, so the order must be consistent as well as right for
// neighbours. A hyphen counts only as a tie-break, which puts "coop" before "co-op" and both
// before "Courier"; case is a tie-break too, with "a" before "A".
TEST(Strings, WordSortOrder) {
  // Each name sorts before the next.
  const char* ordered[] = {"", " x", "1x", "9", "a", "A", "Arial", "arial Black", "coop", "co-op", "Courier",
                           "courier new", "Tahoma", "Times New Roman", "times new roman2", "\xc3\xa9"};
  const size_t n = sizeof ordered / sizeof ordered[0];
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) {
      // The results must be exactly -1, 0 or 1, not just of the right sign.
      int expected = i < j ? -1 : i > j ? 1 : 0;
      EXPECT_EQ(lstrcmp(ordered[i], ordered[j]), expected) << '"' << ordered[i] << "\" vs \"" << ordered[j] << '"';
    }
  EXPECT_EQ(lstrcmpi("ARIAL", "arial"), 0);
  EXPECT_LT(lstrcmpi("arial", "ARIAL BLACK"), 0);
}

TEST(Strings, BoundedCopies) {
  char buf[6];
  // The size counts the NUL, so a buffer of 6 takes five characters.
  EXPECT_STREQ(lstrcpyn(buf, "abcdefgh", sizeof buf), "abcde");
  EXPECT_EQ(lstrlen(buf), 5);
  EXPECT_EQ(lstrlen(nullptr), 0);
}

}  // namespace
