/*
 * Keeps one scratch folder per process, made on the first call and removed at normal exit, with
 * one file in it per suffix.
 */
#include "fuzz_input_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fuzzing {

std::string writeInputFile(const uint8_t* data, size_t size, const char* suffix) {
  static const std::string folder = [] {
    auto dir = std::filesystem::temp_directory_path() / ("ka-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // atexit takes a plain function pointer, so the handler can capture nothing and builds the
    // folder's path again from the process id.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("ka-fuzz-" + std::to_string(getpid())),
                                  ec);
    });
    return dir.string();
  }();
  std::string path = folder + "/input" + suffix;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    std::abort();  // the fuzzer cannot run without its scratch file
  }
  return path;
}

}  // namespace fuzzing
