/*
 * Carries properties between variables and a map from names to text, with the same call serving
 * both directions. IsLoading picks the direction: saving formats the value and hands it to
 * PutText, while loading fetches the text with GetText and parses it. A property that is missing
 * or does not parse gets its default, and the call returns FALSE, so a caller can tell a default
 * from a stored value.
 */
#include <afx/CPropExchange.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Decimal, or hexadecimal after "0x" (colours are written so).
bool ParseLong(const std::string& text, long long low, long long high, long long* out) {
  if (text.empty()) return false;
  // A bare "0x" is too short to count as hexadecimal; the decimal parse then stops at the x and
  // rejects it. "0x1F" gives 31.
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  // strtoll would skip spaces and take a sign here, so "0x-5" has to be refused beforehand.
  if (hex && !std::isxdigit(static_cast<unsigned char>(text[2]))) return false;
  errno = 0;
  char* end = nullptr;
  long long v = hex ? std::strtoll(text.c_str() + 2, &end, 16) : std::strtoll(text.c_str(), &end, 10);
  // errno catches numbers too big for long long, and *end catches trailing text such as "12a".
  if (errno != 0 || *end != 0 || v < low || v > high) return false;
  *out = v;
  return true;
}

// Loads an integer property (default when missing or malformed) or saves it.
template <class T>
BOOL ExchangeInteger(CPropExchange* px, LPCTSTR name, T& value, T defaultValue, long long low, long long high) {
  if (!px->IsLoading()) {
    px->PutText(name, std::to_string(static_cast<long long>(value)));
    return TRUE;
  }
  std::string text;
  long long v = 0;
  if (px->GetText(name, &text) && ParseLong(text, low, high, &v)) {
    value = static_cast<T>(v);
    return TRUE;
  }
  value = defaultValue;
  return FALSE;
}

}  // namespace

// On success m_dwVersion follows the version in both directions. Loading without a usable text and
// without useDefault returns FALSE and leaves both values as they were.
BOOL CPropExchange::ExchangeVersion(DWORD& version, DWORD defaultVersion, BOOL useDefault) {
  if (!m_bLoading) {
    PutText("_Version", std::to_string(version));
    m_dwVersion = version;
    return TRUE;
  }
  std::string text;
  long long v = 0;
  if (GetText("_Version", &text) && ParseLong(text, 0, 0xFFFFFFFFLL, &v)) {
    version = static_cast<DWORD>(v);
  } else if (useDefault) {
    version = defaultVersion;
  } else {
    return FALSE;
  }
  m_dwVersion = version;
  return TRUE;
}

BOOL CPropExchange::GetText(LPCTSTR name, std::string* text) const {
  if (!m_set || !name) return FALSE;
  auto it = m_set->find(name);
  if (it == m_set->end()) return FALSE;
  *text = it->second;
  return TRUE;
}

void CPropExchange::PutText(LPCTSTR name, const std::string& text) {
  if (m_set && name) (*m_set)[name] = text;
}

BOOL PX_Short(CPropExchange* px, LPCTSTR name, short& value, short defaultValue) {
  // A stored "40000" is out of range for a short, so it yields the default instead of wrapping.
  return ExchangeInteger(px, name, value, defaultValue, std::numeric_limits<short>::min(),
                         std::numeric_limits<short>::max());
}

BOOL PX_Long(CPropExchange* px, LPCTSTR name, LONG& value, LONG defaultValue) {
  return ExchangeInteger(px, name, value, defaultValue, std::numeric_limits<LONG>::min(),
                         std::numeric_limits<LONG>::max());
}

BOOL PX_Bool(CPropExchange* px, LPCTSTR name, BOOL& value, BOOL defaultValue) {
  // Loading accepts only 0 and 1, so another nonzero value is turned into 1 first, in the caller's
  // variable as well.
  if (!px->IsLoading()) value = value ? TRUE : FALSE;
  return ExchangeInteger(px, name, value, defaultValue, 0, 1);
}

BOOL PX_Color(CPropExchange* px, LPCTSTR name, OLE_COLOR& value, OLE_COLOR defaultValue) {
  return ExchangeInteger(px, name, value, defaultValue, 0, 0xFFFFFFFFLL);
}

BOOL PX_Double(CPropExchange* px, LPCTSTR name, double& value, double defaultValue) {
  if (!px->IsLoading()) {
    char text[40];
    // Seventeen significant digits are enough for a double to read back exactly.
    std::snprintf(text, sizeof text, "%.17g", value);
    px->PutText(name, text);
    return TRUE;
  }
  std::string text;
  if (px->GetText(name, &text) && !text.empty()) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (*end == 0) {
      value = v;
      return TRUE;
    }
  }
  value = defaultValue;
  return FALSE;
}

BOOL PX_String(CPropExchange* px, LPCTSTR name, CString& value, const CString& defaultValue) {
  if (!px->IsLoading()) {
    px->PutText(name, static_cast<LPCTSTR>(value));
    return TRUE;
  }
  std::string text;
  // A stored empty text is a value too and does not bring in the default.
  if (px->GetText(name, &text)) {
    value = text.c_str();
    return TRUE;
  }
  value = defaultValue;
  return FALSE;
}
