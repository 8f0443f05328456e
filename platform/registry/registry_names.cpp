// Key and value names: comparison form and key paths.
#include "registry_names.h"

#include <win32/registry.h>

#include <cstring>

namespace w32reg {

// Only ASCII letters are folded, whatever the locale. Other bytes, such as those of UTF-8
// sequences, stay as they are and compare exactly.
std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char &c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

LONG SplitKeyPath(const char *path, std::vector<std::string> *names) {
  names->clear();
  if (path == nullptr || *path == '\0') return ERROR_SUCCESS;
  std::string_view rest(path);
  if (rest.front() == '\\') return ERROR_BAD_PATHNAME;
  // One trailing backslash is tolerated: "A\B\" gives A and B. With two, an empty name remains and
  // the loop returns ERROR_BAD_PATHNAME.
  if (rest.back() == '\\') rest.remove_suffix(1);
  while (true) {
    size_t cut = rest.find('\\');
    std::string_view name = rest.substr(0, cut);
    if (name.empty()) return ERROR_BAD_PATHNAME;
    if (name.size() > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
    // Names found before a bad one stay in the list, so callers must use it only on success.
    names->emplace_back(name);
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return ERROR_SUCCESS;
}

bool ValueNameTooLong(const char *name) { return name && std::strlen(name) > kMaxValueNameLength; }

}  // namespace w32reg

W32_API LONG W32RegistryCheckNames(LPCSTR lpSubKey, LPCSTR lpValueName) {
  std::vector<std::string> names;
  // A path error takes precedence over a value name that is too long.
  if (LONG error = w32reg::SplitKeyPath(lpSubKey, &names)) return error;
  return w32reg::ValueNameTooLong(lpValueName) ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}
