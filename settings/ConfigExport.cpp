// CConfig: writing a key tree as a REGEDIT4 text file.
//
// Names and data are written between quotation marks with "\" doubled and
// quotation marks, line feeds and carriage returns escaped (\", \n, \r), so
// that every value comes back whole through ImportConfig; the default value
// is written as @. Values of any length are written. A key whose name holds a
// line break cannot stand on a key line: the export then fails, as it does
// when a key or value cannot be read or the file cannot be written; the cause
// is kept for the caller to tell.
#include <CConfig.h>

#include <tqlog.h>
#include <win32/crt.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr DWORD kMaxName = 1024;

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

int CConfig::ExportConfig(const char* keyName, const char* path, CString* failure) {
  m_exportFailure.Empty();
  FILE* file = w32_fopen(path, "w");
  if (!file) {
    const int error = errno;
    _log(128, "CConfig::ExportConfig, could not create \"%s\"\n", path);
    if (failure) failure->Format("Error opening file: %s.", std::strerror(error));
    return 0;
  }
  std::fputs("REGEDIT4\n\n", file);
  std::string key = m_root.str() + "\\" + (keyName ? keyName : "");
  bool failed = !ExportKey(key.c_str(), file);
  // A file that could not be written completely is a failed export.
  int writeError = std::ferror(file) != 0 ? errno : 0;
  if (std::fclose(file) != 0 && writeError == 0) writeError = errno;
  if (writeError != 0 && m_exportFailure.IsEmpty())
    m_exportFailure.Format("The file could not be written: %s.", std::strerror(writeError));
  if (failed || writeError != 0) {
    _log(128, "CConfig::ExportConfig, could not write \"%s\": %s\n", path, static_cast<LPCTSTR>(m_exportFailure));
    if (failure) *failure = m_exportFailure;
    return 0;
  }
  return 1;
}

int CConfig::ExportKey(const char* fullKey, FILE* file) {
  if (std::strpbrk(fullKey, "\r\n")) {
    _log(128, "CConfig::ExportKey, key \"%s\" has a line break in its name\n", fullKey);
    if (m_exportFailure.IsEmpty())
      m_exportFailure.Format("The key \"%s\" has a line break in its name, which a configuration file cannot hold.",
                             escape(fullKey, std::strlen(fullKey)).c_str());
    return 0;
  }
  std::fprintf(file, "[HKEY_CURRENT_USER\\%s]\n", fullKey);
  HKEY h = nullptr;
  LONG error = RegOpenKeyEx(HKEY_CURRENT_USER, fullKey, 0, KEY_READ, &h);
  if (error != ERROR_SUCCESS) {
    _log(128, "CConfig::ExportKey, could not open key \"%s\", error=%ld\n", fullKey, static_cast<long>(error));
    if (m_exportFailure.IsEmpty()) m_exportFailure.Format("The key \"%s\" cannot be read (error %ld).", fullKey, static_cast<long>(error));
    return 0;
  }
  bool ok = true;
  std::vector<char> name(kMaxName + 1);
  std::vector<BYTE> data(1024);
  for (DWORD i = 0; ok; ++i) {
    DWORD nameLength = kMaxName;
    DWORD dataLength = static_cast<DWORD>(data.size() - 1);
    DWORD type = REG_NONE;
    error = RegEnumValue(h, i, name.data(), &nameLength, nullptr, &type, data.data(), &dataLength);
    if (error == ERROR_MORE_DATA && dataLength >= data.size() - 1) {
      data.resize(dataLength + 1);  // a long value: read it again whole
      nameLength = kMaxName;
      dataLength = static_cast<DWORD>(data.size() - 1);
      error = RegEnumValue(h, i, name.data(), &nameLength, nullptr, &type, data.data(), &dataLength);
    }
    if (error == ERROR_NO_MORE_ITEMS) break;
    if (error != ERROR_SUCCESS) {
      _log(128, "CConfig::ExportKey, value %lu of \"%s\" cannot be read, error=%ld\n", static_cast<unsigned long>(i),
           fullKey, static_cast<long>(error));
      if (m_exportFailure.IsEmpty())
        m_exportFailure.Format("A value of the key \"%s\" cannot be read (error %ld).", fullKey, static_cast<long>(error));
      ok = false;
      break;
    }
    name[nameLength < kMaxName ? nameLength : kMaxName] = '\0';
    data[dataLength < data.size() ? dataLength : data.size() - 1] = '\0';
    // The data are text: they end at the first terminator.
    const char* text = reinterpret_cast<const char*>(data.data());
    std::string value = escape(text, std::char_traits<char>::length(text));
    if (name[0] == '\0') {
      std::fprintf(file, "@=\"%s\"\n", value.c_str());
    } else {
      std::string valueName = escape(name.data(), std::char_traits<char>::length(name.data()));
      std::fprintf(file, "\"%s\"=\"%s\"\n", valueName.c_str(), value.c_str());
    }
  }
  std::fputs("\n", file);
  for (DWORD i = 0; ok; ++i) {
    char sub[kMaxName + 1];
    DWORD length = kMaxName;
    error = RegEnumKeyEx(h, i, sub, &length, nullptr, nullptr, nullptr, nullptr);
    if (error == ERROR_NO_MORE_ITEMS) break;
    if (error != ERROR_SUCCESS) {
      _log(128, "CConfig::ExportKey, sub-key %lu of \"%s\" cannot be read, error=%ld\n",
           static_cast<unsigned long>(i), fullKey, static_cast<long>(error));
      if (m_exportFailure.IsEmpty())
        m_exportFailure.Format("A sub-key of the key \"%s\" cannot be read (error %ld).", fullKey, static_cast<long>(error));
      ok = false;
      break;
    }
    sub[length < kMaxName ? length : kMaxName] = '\0';
    std::string child = std::string(fullKey) + "\\" + sub;
    ok = ExportKey(child.c_str(), file) != 0;
  }
  RegCloseKey(h);
  return ok ? 1 : 0;
}
