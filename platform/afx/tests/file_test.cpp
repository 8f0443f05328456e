// CFile over the platform's file handles: open modes, reading and writing,
// positions and lengths, status, and failures as exceptions or results.
#include <afx/CFile.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Gives each test an empty folder of its own and a file path in it that does not exist yet. The
// helpers write and read through standard streams, so CFile's results are checked by other means
// than CFile itself.
class FileTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/afx_file_XXXXXX";
    folder = mkdtemp(pattern);
    path = folder + "/data.eqp";
  }
  // Removes the folder with whatever the test left in it.
  void TearDown() override { std::system(("rm -rf " + folder).c_str()); }
  // The temporary stream closes at the end of the statement, so the text is in the file when this
  // returns.
  void writeText(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  std::string readText(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  std::string folder;
  std::string path;
};

}  // namespace

TEST_F(FileTest, CreateTruncatesUnlessNoTruncateAndPlainOpenNeedsTheFile) {
  writeText(path, "0123456789");
  struct Case {
    UINT flags;
    bool opens;
    const char* contentAfterWritingAB;
  };
  // Without truncation, writing "AB" at the start replaces only the first two of the ten digits.
  const Case cases[] = {
      {CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary, true, "AB"},
      {CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, true, "AB23456789"},
      {CFile::modeWrite, true, "AB23456789"},
  };
  for (const Case& c : cases) {
    // Written anew for each row, since the row before changed the file.
    writeText(path, "0123456789");
    CFile file;
    ASSERT_EQ(file.Open(path.c_str(), c.flags), c.opens);
    file.Write("AB", 2);
    // Closed first, so that the content is read back after the write is complete.
    file.Close();
    EXPECT_EQ(readText(path), c.contentAfterWritingAB) << c.flags;
  }

  CFile missing;
  CFileException error;
  std::string absent = folder + "/absent.eqp";
  // Open reports failure by its result and fills in the exception object it was given; nothing is
  // thrown.
  EXPECT_FALSE(missing.Open(absent.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(error.m_lOsError, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(error.m_strFileName, absent.c_str());
  EXPECT_FALSE(missing.IsOpen());
  // The exception argument may be left out; an empty name then simply fails.
  EXPECT_FALSE(missing.Open("", CFile::modeRead));
  EXPECT_FALSE(missing.Open(path.c_str(), CFile::modeReadWrite | CFile::modeWrite));  // no such access mode
}

TEST_F(FileTest, ReadWriteSeekAndLength) {
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
  const char data[] = "0123456789";
  file.Write(data, 10);
  EXPECT_EQ(file.GetPosition(), 10u);
  EXPECT_EQ(file.GetLength(), 10u);
  // Ten bytes written, four back: the new position is 6.
  EXPECT_EQ(file.Seek(-4, CFile::current), 6);
  // Zeroed, so the four bytes read end in a terminator and can be compared as text.
  char buffer[104] = {};
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);  // a short read at the end is no error
  EXPECT_STREQ(buffer, "6789");
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  file.SeekToBegin();
  // Cuts the file to "012"; SeekToEnd then returns the new length.
  file.SetLength(3);
  EXPECT_EQ(file.GetLength(), 3u);
  EXPECT_EQ(file.SeekToEnd(), 3u);
  EXPECT_EQ(file.GetFileName(), "data.eqp");
  EXPECT_EQ(file.GetFileTitle(), "data");
  EXPECT_EQ(file.GetFilePath(), path.c_str());
  file.Close();
  EXPECT_EQ(readText(path), "012");
}

TEST_F(FileTest, FailuresThrowFileExceptions) {
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  // The exception arrives as a pointer that the catcher must release with Delete. Throwing an int
  // afterwards proves to EXPECT_THROW that this catch block ran, since a call that throws nothing
  // would otherwise pass unnoticed.
  EXPECT_THROW(
      {
        try {
          file.Seek(-1, CFile::begin);
        } catch (CFileException* e) {
          EXPECT_EQ(e->m_cause, CFileException::badSeek);
          e->Delete();
          throw 1;
        }
      },
      int);
  char byte;
  EXPECT_THROW(
      {
        try {
          file.Read(&byte, 1);  // opened for writing only
        } catch (CFileException* e) {
          EXPECT_EQ(e->m_cause, CFileException::accessDenied);
          e->Delete();
          throw 1;
        }
      },
      int);
  file.Close();
  // The same check in short form: runs the action, compares the cause and releases the exception.
  // An action that throws nothing reaches ADD_FAILURE.
  auto expectCause = [](auto action, int cause) {
    try {
      action();
      ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
      EXPECT_EQ(e->m_cause, cause);
      e->Delete();
    }
  };
  expectCause([&] { file.Write("x", 1); }, CFileException::invalidFile);  // closed
  expectCause([&] { CFile::Remove((folder + "/absent").c_str()); }, CFileException::fileNotFound);
  expectCause([&] { CFile::Rename((folder + "/absent").c_str(), path.c_str()); }, CFileException::fileNotFound);
  // The constructor that takes a name throws when the file cannot be opened, whereas Open returns
  // FALSE.
  expectCause([&] { CFile opened((folder + "/absent").c_str(), CFile::modeRead); }, CFileException::fileNotFound);
}

TEST_F(FileTest, StatusRenameAndRemove) {
  writeText(path, "12345");
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
  EXPECT_EQ(status.m_size, 5);
  EXPECT_STREQ(status.m_szFullName, path.c_str());
  EXPECT_GT(status.m_mtime.GetTime(), 0);
  EXPECT_EQ(status.m_attribute & CFile::directory, 0);
  // The same record is filled again, now for a folder, which differs by its directory bit.
  ASSERT_TRUE(CFile::GetStatus(folder.c_str(), status));
  EXPECT_NE(status.m_attribute & CFile::directory, 0);
  EXPECT_FALSE(CFile::GetStatus((folder + "/absent").c_str(), status));

  std::string moved = folder + "/moved.eqp";
  CFile::Rename(path.c_str(), moved.c_str());
  // The rename kept the content: the open file under its new name still reports 5 bytes.
  CFile file(moved.c_str(), CFile::modeRead | CFile::shareDenyWrite);
  ASSERT_TRUE(file.GetStatus(status));
  EXPECT_EQ(status.m_size, 5);
  file.Close();
  CFile::Remove(moved.c_str());
  // After Remove the status query fails, which shows that the file is gone.
  EXPECT_FALSE(CFile::GetStatus(moved.c_str(), status));
}

// A file larger than the status record's 32-bit size reports the largest size
// it can hold, never a negative one.
TEST_F(FileTest, StatusOfAFileBeyondTwoGigabytes) {
  writeText(path, "");
  // 3LL << 30 is 3221225472 bytes, above the 2147483647 that a signed 32-bit size can hold.
  ASSERT_EQ(::truncate(path.c_str(), 3LL << 30), 0);  // sparse: takes no room on the disk
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
  EXPECT_EQ(status.m_size, std::numeric_limits<LONG>::max());
  // The query on an open file must clamp the size just as the one by name does.
  CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
  ASSERT_TRUE(file.GetStatus(status));
  EXPECT_EQ(status.m_size, std::numeric_limits<LONG>::max());
}
