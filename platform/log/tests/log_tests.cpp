/*
 * Drives the logging entry points against real files and compares whole file contents. The fixture
 * gives each test its own folder, and TearDown switches logging off before deleting it, because
 * the logger's state belongs to the whole process and would carry an open file into the next test.
 * Reading back right after a call works because the writer flushes after each message.
 */
#include <tqlog.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tqlog_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "test.log").string();
  }
  void TearDown() override {
    _initLogging(nullptr, 0, 0, 0);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(LogTest, WritesOnlyMessagesWhoseMaskSharesABit) {
  ASSERT_EQ(_initLogging(path_.c_str(), 1, 128 | 1, 0), 1);
  _log(1, "error %d\n", 7);
  _log(128, "trace %s\n", "x");
  // 256 shares no bit with 129, so this is dropped; 257 below shares bit 1 and passes.
  _log(256, "ui trace\n");
  _log(256 | 1, "both %.2f\n", 1.5);
  EXPECT_EQ(ReadAll(path_), "error 7\ntrace x\nboth 1.50\n");
  EXPECT_EQ(tqlogMask(), 129u);

  _initLogging(path_.c_str(), 1, 0, 0);  // off
  _log(0xFFFF, "not written\n");
  EXPECT_EQ(ReadAll(path_), "error 7\ntrace x\nboth 1.50\n");
}

TEST_F(LogTest, FlagChoosesAppendOrFreshLogKeepingThePreviousOne) {
  // No file exists yet, so the move to ".old" fails with ENOENT, which Open accepts.
  _initLogging(path_.c_str(), 0, 1, 0);
  _log(1, "first run\n");
  _initLogging(path_.c_str(), 1, 1, 0);
  _log(1, "appended\n");
  EXPECT_EQ(ReadAll(path_), "first run\nappended\n");

  _initLogging(path_.c_str(), 0, 1, 0);
  _log(1, "second run\n");
  EXPECT_EQ(ReadAll(path_), "second run\n");
  EXPECT_EQ(ReadAll(path_ + ".old"), "first run\nappended\n");
}

TEST_F(LogTest, SizeLimitStartsANewFileAndKeepsTheFullOne) {
  _initLogging(path_.c_str(), 1, 1, 30);
  _log(1, "0123456789abcdef\n");  // 17 bytes
  _log(1, "second line\n");       // 12: 29 fits
  _log(1, "third\n");             // would reach 35: new file
  EXPECT_EQ(ReadAll(path_ + ".old"), "0123456789abcdef\nsecond line\n");
  EXPECT_EQ(ReadAll(path_), "third\n");

  // With its newline this makes 101 bytes against a limit of 30. The file already holds 6, so it
  // is moved away first and replaces the earlier ".old" copy.
  std::string longLine(100, 'x');
  _log(1, "%s\n", longLine.c_str());  // larger than the limit: whole, in a file of its own
  EXPECT_EQ(ReadAll(path_ + ".old"), "third\n");
  EXPECT_EQ(ReadAll(path_), longLine + "\n");
  EXPECT_LE(fs::file_size(path_ + ".old"), 30u);
}

TEST_F(LogTest, LongMessagesAreNotCut) {
  _initLogging(path_.c_str(), 1, 1, 0);
  // With the brackets this is 5002 characters, past the 512-byte array in _log, so the second
  // formatting pass runs.
  std::string text(5000, 'q');
  _log(1, "<%s>", text.c_str());
  EXPECT_EQ(ReadAll(path_), "<" + text + ">");
}

TEST_F(LogTest, HexDumpShowsOffsetsBytesAndText) {
  _initLogging(path_.c_str(), 1, 128, 0);
  // 18 bytes give one full line and one of two bytes. The values probe the edges of the printable
  // range: 0x20 and '~' appear as themselves, 0x10 and 0x7f as dots.
  std::vector<unsigned char> bytes = {0xF0, 0x00, 'A', 'b', 0x7f, 0x20, '~', 0x10, 1, 2, 3, 4, 5, 6, 7, 8, 0xF7, 'z'};
  _hexLog(128, bytes.data(), static_cast<int>(bytes.size()));
  _hexLog(1, bytes.data(), 4);    // filtered out
  _hexLog(128, bytes.data(), 0);  // nothing
  EXPECT_EQ(ReadAll(path_),
            "0000  f0 00 41 62 7f 20 7e 10  01 02 03 04 05 06 07 08  ..Ab. ~.........\n"
            "0010  f7 7a                                             .z\n");
}

TEST_F(LogTest, UnwritableFileIsReportedNotIgnored) {
  std::string bad = (dir_ / "no-such-folder" / "x.log").string();
  // Capture starts before the open, since the failure is reported there.
  testing::internal::CaptureStderr();
  EXPECT_EQ(_initLogging(bad.c_str(), 1, 1, 0), 0);
  _log(1, "still seen\n");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot open the log file"), std::string::npos);
  EXPECT_NE(err.find("still seen\n"), std::string::npos);
}

TEST_F(LogTest, SinkSeesFilteredMessagesAndThreadsWriteWholeLines) {
  struct Capture {
    std::string text;
  } capture;
  // The sink appends without a lock of its own because the logger calls it with its lock held. The
  // file is written under that same lock, so both texts keep the same order.
  tqlogSetSink([](void* c, uint32_t, const char* t, size_t n) { static_cast<Capture*>(c)->text.append(t, n); },
               &capture);
  _initLogging(path_.c_str(), 1, 128, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) _log(128, "thread %d line %03d end\n", t, i);
    });
  for (auto& th : threads) th.join();
  _log(1, "filtered\n");
  // The capture is a local, so the sink must be cleared before it goes out of scope.
  tqlogSetSink(nullptr, nullptr);

  std::string all = ReadAll(path_);
  EXPECT_EQ(all, capture.text);
  std::istringstream lines(all);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    int t = -1, i = -1;
    char end[4] = {};
    ASSERT_EQ(sscanf(line.c_str(), "thread %d line %d %3s", &t, &i, end), 3) << line;
    EXPECT_STREQ(end, "end");
  }
  // Four threads times 200 lines; the filtered message adds none.
  EXPECT_EQ(count, 800);
}

}  // namespace
