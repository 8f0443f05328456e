/*
 * Collects folder entries with the Win32 find calls, joining folder and pattern as they stand, so
 * folder has to end with its separator.
 */
#include "plugin_folder.h"

#include <win32/kernel.h>

#include <cstring>

std::vector<FolderEntry> ListFolder(const std::string& folder, const char* pattern) {
  std::vector<FolderEntry> entries;
  WIN32_FIND_DATA data{};
  HANDLE find = FindFirstFile((folder + pattern).c_str(), &data);
  // No match gives an empty list, and there is no handle to close.
  if (find == INVALID_HANDLE_VALUE) return entries;
  do {
    if (std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0) continue;
    entries.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFile(find, &data));
  FindClose(find);
  return entries;
}
