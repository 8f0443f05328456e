// GUIDs as text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include <win32/com.h>

#include <cstdio>
#include <cstring>

namespace {

// Takes char32_t so that one function serves both narrow and UTF-16 text; a negative char becomes
// a huge value and is refused.
int HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// Parses the braced form from any character type; exactly 38 characters.
template <class Char>
bool ParseGuid(const Char* text, GUID* guid) {
  // A dot stands for a hex digit, and any other character must match exactly. There are 32 dots,
  // two for each of the 16 bytes.
  static const char kShape[] = "{........-....-....-....-............}";
  for (int i = 0; i < W32_GUID_TEXT_LENGTH; ++i) {
    // Stops at the terminator, so a short string is not read past its end.
    if (text[i] == 0) return false;
    if (kShape[i] == '.' ? HexDigit(text[i]) < 0 : static_cast<char32_t>(text[i]) != static_cast<char32_t>(kShape[i]))
      return false;
  }
  // Refuses trailing text after the closing brace.
  if (text[W32_GUID_TEXT_LENGTH] != 0) return false;
  uint8_t bytes[16];
  int n = 0;
  for (int i = 1; i < W32_GUID_TEXT_LENGTH - 1; ++i) {
    if (kShape[i] != '.') continue;
    int d = HexDigit(text[i]);
    // n counts digits. An even one starts a byte by assignment, which also initialises it, and an
    // odd one fills the low half: "1F" gives 0x10, then 0x1F.
    if (n % 2 == 0)
      bytes[n / 2] = static_cast<uint8_t>(d << 4);
    else
      bytes[n / 2] |= static_cast<uint8_t>(d);
    ++n;
  }
  GUID g;
  // The text has the highest byte first. Building the numbers by shifts gives the same value on
  // any byte order: "12345678" becomes 0x12345678. Data4 is a plain byte array and is copied as it
  // stands.
  g.Data1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
  g.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  g.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  memcpy(g.Data4, bytes + 8, 8);
  *guid = g;
  return true;
}

}  // namespace

std::string W32GuidToText(REFGUID g) {
  char text[W32_GUID_TEXT_LENGTH + 1];
  snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
           g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

bool W32GuidFromText(const char* text, GUID* guid) { return text && guid && ParseGuid(text, guid); }

// Returns the characters written including the terminator, 39, or 0 when the buffer is too small,
// in which case it is not touched.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cchMax) {
  if (!buffer || cchMax < W32_GUID_TEXT_LENGTH + 1) return 0;
  std::string text = W32GuidToText(guid);
  for (int i = 0; i <= W32_GUID_TEXT_LENGTH; ++i) buffer[i] = static_cast<OLECHAR>(text.c_str()[i]);
  return W32_GUID_TEXT_LENGTH + 1;
}

// The text is allocated with CoTaskMemAlloc, and the caller frees it with CoTaskMemFree.
static HRESULT TaskString(REFGUID guid, LPOLESTR* text) {
  if (!text) return E_INVALIDARG;
  *text = static_cast<LPOLESTR>(CoTaskMemAlloc((W32_GUID_TEXT_LENGTH + 1) * sizeof(OLECHAR)));
  if (!*text) return E_OUTOFMEMORY;
  StringFromGUID2(guid, *text, W32_GUID_TEXT_LENGTH + 1);
  return S_OK;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) { return TaskString(clsid, text); }

HRESULT StringFromIID(REFIID iid, LPOLESTR* text) { return TaskString(iid, text); }

HRESULT IIDFromString(LPCOLESTR text, LPIID iid) {
  if (!iid) return E_POINTER;
  // A null text is not an error here: it stands for the null id.
  if (!text) {
    *iid = IID_NULL;
    return S_OK;
  }
  return ParseGuid(text, iid) ? S_OK : E_INVALIDARG;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
  if (!clsid) return E_POINTER;
  if (!text) {
    *clsid = CLSID_NULL;
    return S_OK;
  }
  // An opening brace decides for the GUID form, with no second try as a ProgID. Anything else is
  // looked up in the registry, and every failure there is reported as CO_E_CLASSSTRING.
  if (text[0] == u'{') return ParseGuid(text, clsid) ? S_OK : CO_E_CLASSSTRING;
  return SUCCEEDED(CLSIDFromProgID(text, clsid)) ? S_OK : CO_E_CLASSSTRING;
}

// Reads the default value of <progId>\CLSID. A missing value gives CO_E_CLASSSTRING, while one
// that is not a GUID gives REGDB_E_INVALIDVALUE.
HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
  if (!clsid) return E_POINTER;
  if (!progId || !*progId) return E_INVALIDARG;
  std::string name = W32Utf8FromUtf16(progId);
  if (name.find('\\') != std::string::npos) return CO_E_CLASSSTRING;  // one key name, no path
  std::string text;
  if (!W32RegGetClassesText((name + "\\CLSID").c_str(), nullptr, &text)) return CO_E_CLASSSTRING;
  return W32GuidFromText(text.c_str(), clsid) ? S_OK : REGDB_E_INVALIDVALUE;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
  if (!progId) return E_INVALIDARG;
  *progId = nullptr;
  std::string text;
  if (!W32RegGetClassesText(("CLSID\\" + W32GuidToText(clsid) + "\\ProgID").c_str(), nullptr, &text))
    return REGDB_E_CLASSNOTREG;
  std::u16string wide = W32Utf16FromUtf8(text.c_str());
  *progId = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
  if (!*progId) return E_OUTOFMEMORY;
  // The extra character is the terminator.
  memcpy(*progId, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
  return S_OK;
}
