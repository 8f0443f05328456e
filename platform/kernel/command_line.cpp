// Splitting a command line into arguments.
#include "kernel_internal.h"

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// A null, empty or blank line gives an empty vector; otherwise the first element is the program
// name, even if it is empty.
std::vector<std::string> W32SplitCommandLine(const char* commandLine) {
  std::vector<std::string> args;
  if (!commandLine) return args;
  const char* p = commandLine;
  while (Blank(*p)) ++p;
  if (!*p) return args;

  // The program name: no escapes; quotes only group.
  std::string program;
  bool quoted = false;
  // A quoted program name keeps its spaces, and backslashes stay as they are.
  for (; *p && (quoted || !Blank(*p)); ++p) {
    if (*p == '"')
      quoted = !quoted;
    else
      program += *p;
  }
  args.push_back(program);

  for (;;) {
    while (Blank(*p)) ++p;
    if (!*p) break;
    // A bare pair of quotes still adds an empty argument.
    std::string arg;
    bool inQuotes = false;
    while (*p && (inQuotes || !Blank(*p))) {
      size_t backslashes = 0;
      while (p[backslashes] == '\\') ++backslashes;
      if (p[backslashes] == '"') {
        // Before a quote, each pair of backslashes becomes one, and an odd one left over makes the
        // quote literal. Three and a quote give one backslash and a quote character.
        arg.append(backslashes / 2, '\\');
        p += backslashes;
        if (backslashes % 2) {
          arg += '"';  // an escaped quote
          ++p;
        } else if (inQuotes && p[1] == '"') {
          arg += '"';  // "" inside quotes
          p += 2;
        } else {
          inQuotes = !inQuotes;
          ++p;
        }
      } else if (backslashes) {
        arg.append(backslashes, '\\');
        p += backslashes;
      } else {
        arg += *p++;
      }
    }
    args.push_back(arg);
  }
  return args;
}
