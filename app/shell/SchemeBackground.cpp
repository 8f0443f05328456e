/*
 * Looks for a picture at its stored path first, then below the program folder, by reattaching the
 * part of the path that starts at its last Backgrounds folder.
 */
#include "SchemeBackground.h"

#include <win32/crt.h>

#include <strings.h>
#include <sys/stat.h>

namespace {

constexpr char kFolder[] = "Backgrounds";
constexpr size_t kFolderLength = sizeof kFolder - 1;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && w32_stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string FindSchemeBackground(const std::string& stored, const std::string& programFolder) {
  if (IsFile(stored)) return stored;
  // The last "Backgrounds" that stands as a folder of the path, in any case.
  for (size_t at = stored.size() > kFolderLength ? stored.size() - kFolderLength - 1 : 0; at != std::string::npos;
       at = at ? at - 1 : std::string::npos) {
    if (at + kFolderLength >= stored.size() || !IsSeparator(stored[at + kFolderLength])) continue;
    if (at > 0 && !IsSeparator(stored[at - 1])) continue;
    if (strncasecmp(stored.c_str() + at, kFolder, kFolderLength) != 0) continue;
    // No separator is inserted, so programFolder must end in one: "C:\App\" with
    // "D:\Old\Backgrounds\a.bmp" gives "C:\App\Backgrounds\a.bmp".
    const std::string here = programFolder + stored.substr(at);
    return IsFile(here) ? here : std::string();
  }
  return "";
}
