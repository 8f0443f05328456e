// Reading plug-in description files.
#include "plugin_description.h"

#include <win32/crt.h>

#include <cstdio>
#include <cstring>

namespace {
// The text after a keyword: leading white space dropped, then one word
// (ended by a blank, CR or LF).
std::string FirstWord(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  size_t length = std::strcspn(text, " \r\n");
  return std::string(text, length);
}

bool StartsWithNoCase(const char* line, const char* keyword) {
  return _strnicmp(line, keyword, std::strlen(keyword)) == 0;
}
}  // namespace

void ApplyDescriptionLine(const char* line, PluginDescription& description) {
  if (line[0] == ';') return;
  if (StartsWithNoCase(line, "clsid ")) {
    std::string word = FirstWord(line + 6);
    GUID clsid = GUID_NULL;
    description.hasClsid = W32GuidFromText(word.c_str(), &clsid);
    description.clsid = description.hasClsid ? clsid : GUID_NULL;
  } else if (StartsWithNoCase(line, "file ")) {
    description.file = FirstWord(line + 5);
  } else if (StartsWithNoCase(line, "reg")) {
    description.reg = true;
  }
}

bool ReadPluginDescription(const char* path, PluginDescription& description) {
  FILE* file = w32_fopen_regular(path);
  if (!file) return false;
  // A line longer than the buffer is read in pieces, each taken as a line.
  char line[1024];
  while (std::fgets(line, sizeof line, file)) ApplyDescriptionLine(line, description);
  std::fclose(file);
  return true;
}
