/*
 * Builds a quoted command line from an argument vector and hands it to CreateProcess with the
 * program's own folder as working directory.
 */
#include "ProgramStart.h"

#include <win32/kernel.h>

// Each argument gets its own quotes, so an empty one survives as "". The program path is not
// added: the first element becomes the child's argv[0].
std::string QuotedCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    line += '"';
    // Backslashes are held back until the next character shows whether they must be doubled: a\"b
    // becomes "a\\\"b", while a\b stays as it is.
    size_t backslashes = 0;
    for (char c : argument) {
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      // Backslashes before a quote are doubled, and the quote escaped.
      line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
      backslashes = 0;
      line += c;
    }
    line.append(backslashes * 2, '\\');  // before the closing quote
    line += '"';
  }
  return line;
}

std::string ProgramFolderOf(const std::string& path) {
  const size_t last = path.find_last_of("\\/");
  return last == std::string::npos ? std::string() : path.substr(0, last);
}

bool StartExternalProgram(const std::string& path, const std::vector<std::string>& arguments) {
  std::string line = QuotedCommandLine(arguments);
  const std::string folder = ProgramFolderOf(path);
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process{};
  // Success means only that the process was created; nothing waits for it, and closing both
  // handles leaves it running.
  if (!::CreateProcess(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &process))
    return false;
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return true;
}
