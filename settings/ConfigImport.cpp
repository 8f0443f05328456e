// CConfig: reading a REGEDIT4 text file into the registry.
//
// Accepts files written by ExportConfig and by other programs, with LF or
// CR LF line ends. Only key lines at or below this store's root are accepted:
// a file received from elsewhere cannot write into other parts of the user's
// registry. A key outside the root is skipped with its values and logged, and
// the import goes on; the caller learns how many keys were skipped. Any other
// refused line, a key or value name the registry would refuse among them, a
// line cut short (a key without its "]", a name or text without its closing
// quotation mark, a value without "=") or a value the caller's check refuses,
// refuses the whole file: result 0, nothing written, and the line and what is
// wrong in it in words.
#include <CConfig.h>

#include <tqlog.h>
#include <win32/crt.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include <strings.h>

#include <cerrno>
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
// Returns the position after the closing quotation mark, or npos when the
// line ends before it.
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
  return std::string::npos;
}

// A line's text for a message: its first 60 bytes, without cutting a letter.
std::string shown(const std::string& text) {
  if (text.size() <= 60) return text;
  size_t end = 60;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "...";
}

// What is wrong in a line, with its number.
std::string lineFault(int number, const std::string& what) { return "Line " + std::to_string(number) + ": " + what; }

}  // namespace

// The whole file is checked before anything is written: a file that is
// refused changes nothing.
int CConfig::ImportConfig(const char* path, int* skippedKeys) {
  if (skippedKeys) *skippedKeys = 0;
  return ImportFile(path, true, skippedKeys, nullptr, nullptr);
}

int CConfig::IsImportable(const char* path, CString* failure, const ImportValueCheck& check) {
  std::string fault;
  const int result = ImportFile(path, false, nullptr, &fault, check ? &check : nullptr);
  if (failure) *failure = fault.c_str();
  return result;
}

int CConfig::ImportFile(const char* path, bool write, int* skippedKeys, std::string* fault,
                        const ImportValueCheck* check) {
  FILE* file = w32_fopen(path, "r");
  if (!file) {
    _log(128, "CConfig::ImportConfig, could not open \"%s\"\n", path);
    if (fault) *fault = std::string("The file cannot be opened: ") + std::strerror(errno) + ".";
    return 0;
  }
  std::string unused;
  int result = ImportLines(file, false, nullptr, fault ? *fault : unused, check);
  if (result && write) {
    std::rewind(file);
    result = ImportLines(file, true, skippedKeys, unused, nullptr);
  }
  std::fclose(file);
  return result;
}

// One pass over the file: checks each line, and with write stores the keys and values.
int CConfig::ImportLines(FILE* file, bool write, int* skippedKeys, std::string& fault,
                         const ImportValueCheck* check) {
  int result = 0;
  bool headerSeen = false;
  bool keyOpen = false;
  HKEY key = nullptr;
  bool skipping = false;  // in the values of a refused key
  std::string keyBelowRoot;  // the open key's path below the root ("" for the root itself)
  std::string line;
  int number = 0;
  auto refuse = [&](const std::string& what) {
    fault = lineFault(number, what);
    if (!write) _log(128, "CConfig::ImportConfig, refused: %s\n", fault.c_str());
  };
  for (;;) {
    if (!readLine(file, line)) {
      if (headerSeen) {
        result = 1;
      } else {
        ++number;
        refuse("the file is empty; a settings file begins with \"REGEDIT4\".");
      }
      break;
    }
    ++number;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    size_t start = line.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) continue;
    line.erase(0, start);

    if (!headerSeen) {
      if (line != "REGEDIT4") {
        refuse("\"" + shown(line) + "\" stands where a settings file begins with \"REGEDIT4\".");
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
      if (end == std::string::npos) {
        refuse("the key \"" + shown(keyPath) + "\" has no closing \"]\": the line is cut short.");
        break;
      }
      keyPath.resize(end);
      if (keyPath.empty()) {
        refuse("the key has no name.");
        break;
      }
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
        refuse("the key name \"" + shown(keyPath) + "\" cannot be used in the settings.");
        break;
      }
      keyBelowRoot = keyPath.size() > m_root.str().size() ? keyPath.substr(m_root.str().size() + 1) : "";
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
    if (line[0] != '"' && line[0] != '@') {
      refuse("\"" + shown(line) + "\" is neither a key nor a value.");
      break;
    }
    if (!keyOpen) {
      refuse("the value \"" + shown(line) + "\" stands before any key.");
      break;
    }

    std::string name;  // "" for the default value, written as @
    size_t at = 1;
    if (line[0] == '"') {
      at = readQuoted(line, 1, name);
      if (at == std::string::npos) {
        refuse("the value name \"" + shown(line.substr(1)) + "\" has no closing quotation mark: the line is cut short.");
        break;
      }
      if (name.empty()) {
        refuse("a value has an empty name.");
        break;
      }
      if (W32RegistryCheckNames(nullptr, name.c_str()) != ERROR_SUCCESS) {
        refuse("the value name \"" + shown(name) + "\" cannot be used in the settings.");
        break;
      }
    }
    const std::string shownName = name.empty() ? std::string("@") : "\"" + shown(name) + "\"";
    const size_t equals = line.find_first_not_of(" \t", at);
    if (equals == std::string::npos || line[equals] != '=') {
      refuse("the value " + shownName + " has no \"=\" and no data: the line is cut short.");
      break;
    }
    std::string value;
    const size_t data = line.find_first_not_of(" \t", equals + 1);
    if (data == std::string::npos) {
      refuse("the value " + shownName + " has no data after \"=\": the line is cut short.");
      break;
    }
    if (line[data] == '"') {
      const size_t after = readQuoted(line, data + 1, value);
      if (after == std::string::npos) {
        refuse("the data of " + shownName + " have no closing quotation mark: the line is cut short.");
        break;
      }
      if (line.find_first_not_of(" \t", after) != std::string::npos) {
        refuse("the data of " + shownName + " are followed by \"" + shown(line.substr(after)) + "\".");
        break;
      }
    } else {
      value = line.substr(data);  // a typed value of another program's file, kept as text
    }
    if (!write) {
      if (check) {
        const std::string wrong = (*check)(keyBelowRoot, name, value);
        if (!wrong.empty()) {
          refuse(shownName + " = \"" + shown(value) + "\": " + wrong);
          break;
        }
      }
      continue;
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
