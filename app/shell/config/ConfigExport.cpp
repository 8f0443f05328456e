// CConfig: writing a key tree as a REGEDIT4 text file.
//
// Names and data are written between quotation marks with "\" doubled and
// quotation marks, line feeds and carriage returns escaped (\", \n, \r), so
// that every value comes back whole through ImportConfig.
#include <CConfig.h>

#include <tqlog.h>
#include <win32/crt.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include <string>

namespace {
constexpr DWORD kMaxName = 1024;
constexpr DWORD kMaxData = 1024;

std::string escape(const char* text, size_t length) {
  std::string out;
  out.reserve(length + 8);
  for (size_t i = 0; i < length; ++i) {
    switch (text[i]) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += text[i];
    }
  }
  return out;
}
}  // namespace

int CConfig::ExportConfig(const char* keyName, const char* path) {
  FILE* file = w32_fopen(path, "w");
  if (!file) {
    _log(128, "CConfig::ExportConfig, could not create \"%s\"\n", path);
    return 0;
  }
  std::fputs("REGEDIT4\n\n", file);
  std::string key = m_root.str() + "\\" + (keyName ? keyName : "");
  ExportKey(key.c_str(), file);
  // A file that could not be written completely is a failed export.
  bool failed = std::ferror(file) != 0;
  if (std::fclose(file) != 0) failed = true;
  if (failed) {
    _log(128, "CConfig::ExportConfig, could not write \"%s\"\n", path);
    return 0;
  }
  return 1;
}

int CConfig::ExportKey(const char* fullKey, FILE* file) {
  std::fprintf(file, "[HKEY_CURRENT_USER\\%s]\n", fullKey);
  HKEY h = nullptr;
  LONG error = RegOpenKeyEx(HKEY_CURRENT_USER, fullKey, 0, KEY_READ, &h);
  if (error != ERROR_SUCCESS) {
    _log(128, "CConfig::ExportKey, could not open key \"%s\", error=%ld\n", fullKey, static_cast<long>(error));
    return 0;
  }
  for (DWORD i = 0;; ++i) {
    char name[kMaxName + 1];
    char data[kMaxData + 1];
    DWORD nameLength = kMaxName;
    DWORD dataLength = kMaxData;
    DWORD type = REG_NONE;
    if (RegEnumValue(h, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataLength) !=
        ERROR_SUCCESS)
      break;
    name[nameLength < kMaxName ? nameLength : kMaxName] = '\0';
    data[dataLength < kMaxData ? dataLength : kMaxData] = '\0';
    // The data are text: they end at the first terminator.
    std::string value = escape(data, std::char_traits<char>::length(data));
    std::string valueName = escape(name, std::char_traits<char>::length(name));
    std::fprintf(file, "\"%s\"=\"%s\"\n", valueName.c_str(), value.c_str());
  }
  std::fputs("\n", file);
  for (DWORD i = 0;; ++i) {
    char sub[kMaxName + 1];
    DWORD length = kMaxName;
    if (RegEnumKeyEx(h, i, sub, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    sub[length < kMaxName ? length : kMaxName] = '\0';
    std::string child = std::string(fullKey) + "\\" + sub;
    ExportKey(child.c_str(), file);
  }
  RegCloseKey(h);
  return 1;
}
