// CConfig: reading a REGEDIT4 text file into the registry.
//
// Accepts files written by ExportConfig and by other programs, with LF or
// CR LF line ends. Only key lines at or below this store's root are accepted:
// a file received from elsewhere cannot write into other parts of the user's
// registry. A key outside the root is skipped with its values and logged, and
// the import goes on; the caller learns how many keys were skipped. Any other
// refused line, a key or value name the registry would refuse among them,
// refuses the whole file: result 0 and nothing written.
#include <CConfig.h>

#include <tqlog.h>
#include <win32/crt.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include <strings.h>

#include <cstring>
#include <string>

namespace {

constexpr const char kKeyPrefix[] = "[HKEY_CURRENT_USER\\";
constexpr size_t kKeyPrefixLength = sizeof kKeyPrefix - 1;  // 19 characters

bool readLine(FILE* file, std::string& line) {
  line.clear();
  char chunk[1024];
  while (std::fgets(chunk, sizeof chunk, file)) {
    line += chunk;
    if (!line.empty() && line.back() == '\n') return true;
  }
  return !line.empty();
}

// path equals root or lies below it, compared without case at a "\" boundary.
bool isBelowRoot(const std::string& path, const std::string& root) {
  if (root.empty() || path.size() < root.size()) return false;
  if (strncasecmp(path.c_str(), root.c_str(), root.size()) != 0) return false;
  return path.size() == root.size() || path[root.size()] == '\\';
}

// Reads a quoted text starting after its opening quotation mark, undoing the
// export's escapes (\\, \", \n, \r; any other backslash stays as it is).
// Returns the position after the closing quotation mark (or the end).
size_t readQuoted(const std::string& line, size_t at, std::string& out) {
  out.clear();
  while (at < line.size()) {
    char c = line[at++];
    if (c == '"') return at;
    if (c == '\\' && at < line.size()) {
      char next = line[at];
      if (next == '\\' || next == '"') {
        out += next;
        ++at;
        continue;
      }
      if (next == 'n' || next == 'r') {
        out += next == 'n' ? '\n' : '\r';
        ++at;
        continue;
      }
    }
    out += c;
  }
  return at;
}

}  // namespace

// The whole file is checked before anything is written: a file that is
// refused changes nothing.
int CConfig::ImportConfig(const char* path, int* skippedKeys) {
  if (skippedKeys) *skippedKeys = 0;
  return ImportFile(path, true, skippedKeys);
}

int CConfig::IsImportable(const char* path) { return ImportFile(path, false, nullptr); }

int CConfig::ImportFile(const char* path, bool write, int* skippedKeys) {
  FILE* file = w32_fopen(path, "r");
  if (!file) {
    _log(128, "CConfig::ImportConfig, could not open \"%s\"\n", path);
    return 0;
  }
  int result = ImportLines(file, false, nullptr);
  if (result && write) {
    std::rewind(file);
    result = ImportLines(file, true, skippedKeys);
  }
  std::fclose(file);
  return result;
}

// One pass over the file: checks each line, and with write stores the keys and values.
int CConfig::ImportLines(FILE* file, bool write, int* skippedKeys) {
  int result = 0;
  bool headerSeen = false;
  bool keyOpen = false;
  HKEY key = nullptr;
  bool skipping = false;  // in the values of a refused key
  std::string line;
  for (;;) {
    if (!readLine(file, line)) {
      result = 1;
      break;
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    size_t start = line.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) continue;
    line.erase(0, start);

    if (!headerSeen) {
      if (line != "REGEDIT4") {
        if (!write) _log(128, "CConfig::ImportConfig, not a REGEDIT4 file\n");
        break;
      }
      headerSeen = true;
      continue;
    }

    if (line.compare(0, kKeyPrefixLength, kKeyPrefix) == 0) {
      if (key) {
        RegCloseKey(key);
        key = nullptr;
      }
      keyOpen = false;
      // The key line ends with "]"; a "]" before it belongs to a key name.
      std::string keyPath = line.substr(kKeyPrefixLength);
      size_t end = keyPath.rfind(']');
      if (end != std::string::npos) keyPath.resize(end);
      if (keyPath.empty()) break;
      skipping = !isBelowRoot(keyPath, m_root.str());
      if (skipping) {
        if (write)
          _log(128, "CConfig::ImportConfig, refused key \"%s\" outside \"%s\", skipped with its values\n",
               keyPath.c_str(), m_root.str().c_str());
        if (skippedKeys) ++*skippedKeys;
        continue;
      }
      // A name the registry would refuse (an empty or too long key name) refuses the file here, before
      // the keys above it are written.
      if (W32RegistryCheckNames(keyPath.c_str(), nullptr) != ERROR_SUCCESS) {
        if (!write) _log(128, "CConfig::ImportConfig, refused key name \"%s\"\n", keyPath.c_str());
        break;
      }
      if (write) {
        DWORD disposition = 0;
        LONG error = RegCreateKeyEx(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_WRITE, nullptr, &key, &disposition);
        if (error != ERROR_SUCCESS) {
          _log(128, "CConfig::ImportConfig, could not open key \"%s\", error=%ld\n", keyPath.c_str(),
               static_cast<long>(error));
          key = nullptr;
          break;
        }
      }
      keyOpen = true;
      continue;
    }

    if (skipping) continue;
    if (!keyOpen || (line[0] != '"' && line[0] != '@')) {
      if (!write) _log(128, "CConfig::ImportConfig, refused line \"%s\"\n", line.c_str());
      break;
    }

    std::string name;  // "" for the default value, written as @
    size_t at = 1;
    if (line[0] == '"') {
      at = readQuoted(line, 1, name);
      if (name.empty()) break;
      if (W32RegistryCheckNames(nullptr, name.c_str()) != ERROR_SUCCESS) {
        if (!write) _log(128, "CConfig::ImportConfig, refused value name of %zu characters\n", name.size());
        break;
      }
    }
    if (!write) continue;
    std::string value;
    size_t equals = line.find('=', at);
    if (equals != std::string::npos) {
      if (equals + 1 < line.size() && line[equals + 1] == '"')
        readQuoted(line, equals + 2, value);
      else
        value = line.substr(equals + 1);  // a typed value of another program's file, kept as text
    }
    LONG error = RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                               static_cast<DWORD>(value.size() + 1));
    if (error != ERROR_SUCCESS) {
      _log(128, "CConfig::ImportConfig, could not set \"%s\", error=%ld\n", name.c_str(), static_cast<long>(error));
      break;
    }
  }
  if (key) RegCloseKey(key);
  return result;
}
