// CConfig: reading and writing single values.
#include <CConfig.h>

#include <tqlog.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// BuildKeyPath gets no buffer size and writes up to its own constant of the same value in
// CConfig.cpp, so a path buffer here must never be smaller than that one.
constexpr int kKeyPathSize = 1024;
// Room for a stored number's text with its terminator. A longer text makes ReadText fail, and the
// getter then uses its default.
constexpr int kNumberText = 256;

// strtoul in base 0 on a 32-bit unsigned long, the result taken as signed:
// "0x10" is 16, "010" is 8 and "-1" is -1.
LONG parseNumber(const char* text) { return static_cast<LONG>(static_cast<uint32_t>(std::strtoul(text, nullptr, 0))); }

// Cuts a default that is too long to size - 1 characters plus the terminator. A null default
// becomes "", and a size of zero or less leaves the buffer untouched.
void copyDefault(char* buffer, int size, const char* defaultText) {
  if (size <= 0) return;
  std::snprintf(buffer, static_cast<size_t>(size), "%s", defaultText ? defaultText : "");
}
}  // namespace

// Reads a value's bytes as text into buffer and always terminates it. Data
// that fill the whole buffer without a terminator are too long for it.
LONG CConfig::ReadText(const char* keyPath, const char* name, char* buffer, int size, const char* who) {
  // Checked first because the cast to DWORD would turn a negative size into a huge capacity.
  if (size <= 0) return ERROR_INVALID_PARAMETER;
  HKEY key = nullptr;
  LONG error = RegOpenKeyEx(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key);
  if (error != ERROR_SUCCESS) {
    _log(128, "%s, could not open key \"%s\", error=%ld\n", who, keyPath, static_cast<long>(error));
    return error;
  }
  // Goes in as the buffer's capacity and comes back as the number of bytes in the value.
  DWORD got = static_cast<DWORD>(size);
  DWORD type = REG_NONE;
  error = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &got);
  if (error == ERROR_SUCCESS) {
    // With size 256, a stored "12" and its terminator give got = 3 and a further zero goes into
    // buffer[3]. With got = 256 there is no room to add one, so the last byte must already be the
    // terminator.
    if (got < static_cast<DWORD>(size))
      buffer[got] = '\0';
    else if (buffer[size - 1] != '\0')
      error = ERROR_MORE_DATA;
  }
  if (error != ERROR_SUCCESS)
    _log(128, "%s, could not get valued for key \"%s\", entry=\"%s\", error=%ld\n", who, keyPath, name,
         static_cast<long>(error));
  RegCloseKey(key);
  return error;
}

// Creates the key when it is missing, so a first write needs no preparation. Failures are logged
// and not returned, so the setters cannot report them.
void CConfig::WriteText(const char* keyPath, const char* name, const char* text, const char* who) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  LONG error = RegCreateKeyEx(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                              &key, &disposition);
  if (error != ERROR_SUCCESS) {
    _log(128, "%s, could not open key \"%s\", error=%ld\n", who, keyPath, static_cast<long>(error));
    return;
  }
  // Must come before the strlen below; a null text is stored as an empty value.
  if (!text) text = "";
  error = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        static_cast<DWORD>(std::strlen(text) + 1));
  if (error != ERROR_SUCCESS)
    _log(128, "%s, could not set value for key \"%s\", entry=\"%s\", error=%ld\n", who, keyPath, name,
         static_cast<long>(error));
  RegCloseKey(key);
}

void CConfig::GetCfgStr(const char* key, const char* name, const char* defaultText, char* buffer, int size) {
  char path[kKeyPathSize];
  // The path is read only once it has been built whole. A failure in either step falls through to
  // copyDefault, which also overwrites whatever a failed read left in the buffer.
  if (BuildKeyPath(path, m_basePath, key, "CConfig::GetCfgStr") &&
      ReadText(path, name, buffer, size, "CConfig::GetCfgStr") == ERROR_SUCCESS)
    return;
  copyDefault(buffer, size, defaultText);
}

int CConfig::GetCfgInt(const char* key, const char* name, int defaultValue) {
  char def[80];
  // The default travels as text through the same parser as a stored value: -1 becomes "-1" and
  // parses back to -1. A stored text that does not start with a number gives 0, not the default.
  std::snprintf(def, sizeof def, "%d", defaultValue);
  char text[kNumberText];
  GetCfgStr(key, name, def, text, sizeof text);
  return parseNumber(text);
}

int CConfig::GetCfgBool(const char* key, const char* name, int defaultValue) {
  // Any stored number other than 0 counts as 1, so 5 gives 1, while a word such as "yes" parses as
  // 0.
  return GetCfgInt(key, name, defaultValue ? 1 : 0) != 0 ? 1 : 0;
}

LONG CConfig::GetCfgLong(const char* key, const char* name, LONG defaultValue) {
  char def[80];
  std::snprintf(def, sizeof def, "%ld", static_cast<long>(defaultValue));
  char text[kNumberText];
  GetCfgStr(key, name, def, text, sizeof text);
  return parseNumber(text);
}

double CConfig::GetCfgFloat(const char* key, const char* name, float defaultValue) {
  char def[80];
  // The default passes through six decimals, so 0.25 becomes "0.250000" and reads back as 0.25.
  std::snprintf(def, sizeof def, "%f", static_cast<double>(defaultValue));
  char text[kNumberText];
  GetCfgStr(key, name, def, text, sizeof text);
  return std::atof(text);
}

LONG CConfig::GetCfgColor(const char* scheme, const char* name, LONG defaultValue) {
  char path[kKeyPathSize];
  char text[kNumberText];
  int n = std::snprintf(path, sizeof path, "%scolorSchemes\\%s", m_basePath, scheme ? scheme : "");
  if (n < 0 || n >= static_cast<int>(sizeof path)) {
    _log(128, "CConfig::GetCfgColor, key path too long for scheme \"%s\"\n", scheme ? scheme : "");
    return defaultValue;
  }
  // Unlike GetCfgInt, this hands back the default as a number, without a detour through text.
  if (ReadText(path, name, text, sizeof text, "CConfig::GetCfgColor") != ERROR_SUCCESS) return defaultValue;
  return parseNumber(text);
}

void CConfig::SetCfgVal(const char* key, const char* name, const char* text) {
  // When no path can be built, nothing is written; BuildKeyPath has already logged why.
  char path[kKeyPathSize];
  if (BuildKeyPath(path, m_basePath, key, "CConfig::SetCfgVal")) WriteText(path, name, text, "CConfig::SetCfgVal");
}

void CConfig::SetCfgInt(const char* key, const char* name, int value) {
  char text[80];
  // Plain decimal without leading zeros, since parseNumber would take a leading 0 as octal.
  std::snprintf(text, sizeof text, "%d", value);
  SetCfgVal(key, name, text);
}

void CConfig::SetCfgBool(const char* key, const char* name, int value) { SetCfgInt(key, name, value ? 1 : 0); }

void CConfig::SetCfgLong(const char* key, const char* name, LONG value) {
  char text[80];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  SetCfgVal(key, name, text);
}

void CConfig::SetCfgFloat(const char* key, const char* name, float value) {
  char text[80];
  // Even the largest float needs only 39 digits, a point, six decimals and a sign, which fits in
  // 80 bytes.
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  SetCfgVal(key, name, text);
}

void CConfig::SetCfgColor(const char* scheme, const char* name, LONG value) {
  char path[kKeyPathSize];
  int n = std::snprintf(path, sizeof path, "%scolorSchemes\\%s", m_basePath, scheme ? scheme : "");
  // A cut path would name a different key, so the colour is dropped instead.
  if (n < 0 || n >= static_cast<int>(sizeof path)) {
    _log(128, "CConfig::SetCfgColor, key path too long for scheme \"%s\"\n", scheme ? scheme : "");
    return;
  }
  char text[80];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  WriteText(path, name, text, "CConfig::SetCfgColor");
}
