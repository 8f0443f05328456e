// A private folder for one test's files, removed with everything in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

class TempFolder {
 public:
  // Named by the prefix, the process and the running test.
  explicit TempFolder(const std::string& prefix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() /
             (prefix + "_" + std::to_string(getpid()) + "_" + (test ? test->name() : "none"));
    std::filesystem::create_directories(folder);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string Path(const std::string& name) const { return (folder / name).string(); }

  std::filesystem::path folder;
};
