// CStdioFile: lines in and out, with CR LF or LF line ends on reading.
#include <afx/CStdioFile.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Exercises CStdioFile on real files. The fixture gives each test its own temporary folder, and
// the tests put exact bytes in or read them back through standard streams, so line-end handling is
// seen from CStdioFile alone.
class StdioFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/afx_stdio_XXXXXX";
    folder = mkdtemp(pattern);
    path = folder + "/lines.txt";
  }
  void TearDown() override { std::system(("rm -rf " + folder).c_str()); }
  // The temporary stream closes at the end of the statement, so the bytes are flushed before a
  // test opens the file.
  void writeText(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::vector<std::string> readLines(UINT flags) {
    CStdioFile file(path.c_str(), CFile::modeRead | flags);
    std::vector<std::string> lines;
    CString line;
    while (file.ReadString(line)) lines.emplace_back(line);
    return lines;
  }

  std::string folder;
  std::string path;
};

}  // namespace

TEST_F(StdioFileTest, TextModeReadsCrLfAndLfLines) {
  std::string longLine(1500, 'x');
  // Only a CR directly before LF is dropped: the lone one in "last\rline" stays, and that line is
  // returned though no LF ends it.
  writeText("first\r\nsecond\n\r\n" + longLine + "\r\nlast\rline");
  EXPECT_EQ(readLines(CFile::typeText),
            (std::vector<std::string>{"first", "second", "", longLine, "last\rline"}));
  // Binary mode keeps the carriage returns.
  EXPECT_EQ(readLines(CFile::typeBinary),
            (std::vector<std::string>{"first\r", "second", "\r", longLine + "\r", "last\rline"}));
}

TEST_F(StdioFileTest, BufferReadsKeepTheLineEndAndStopAtTheBufferSize) {
  writeText("ab\r\ncdefgh\n");
  CStdioFile file(path.c_str(), CFile::modeRead);
  // Five bytes hold four characters and the terminator, so "cdefgh\n" arrives as "cdef" and then
  // "gh\n".
  char buffer[5];
  ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
  EXPECT_STREQ(buffer, "ab\n");
  ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
  EXPECT_STREQ(buffer, "cdef");
  ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
  EXPECT_STREQ(buffer, "gh\n");
  EXPECT_EQ(file.ReadString(buffer, sizeof buffer), nullptr);
}

TEST_F(StdioFileTest, WritesLinesWithLfAndAppendsWithoutTruncating) {
  {
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    file.WriteString("one\n");
    file.WriteString("two\n");
  }
  {
    // modeNoTruncate keeps the eight bytes already written, and without SeekToEnd the write would
    // start over them. Six more make 14.
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    file.SeekToEnd();
    file.WriteString("three\n");
    EXPECT_EQ(file.GetLength(), 14u);
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(), "one\ntwo\nthree\n");

  CStdioFile missing;
  CFileException error;
  // modeCreate makes the file but not its missing parent folder, so Open returns FALSE and fills
  // in error.
  EXPECT_FALSE(missing.Open((folder + "/none/x.txt").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
  EXPECT_NE(error.m_cause, CFileException::none);
}
