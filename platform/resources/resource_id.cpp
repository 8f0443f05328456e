/*
 * Converts the type and name arguments of the resource calls into ResourceId values and compares
 * them. An argument is tried as an integer, then as "#" with digits, then as a name, which is
 * converted from UTF-8 to UTF-16 like the stored names.
 */
#include "resource_id.h"

#include <win32/utf.h>

#include <cstring>

namespace w32res {

namespace {

// "#" followed by decimal digits naming an id that fits a WORD.
bool ParseNumberName(const char *text, WORD &ordinal) {
  if (text[0] != '#' || text[1] == '\0') return false;
  DWORD value = 0;
  for (const char *p = text + 1; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + static_cast<DWORD>(*p - '0');
    // Checked at each digit, so value never exceeds 655359 and cannot overflow.
    if (value > 0xFFFF) return false;
  }
  ordinal = static_cast<WORD>(value);
  return true;
}

char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

bool ResourceIdFromArgument(LPCSTR argument, ResourceId &id) {
  id = ResourceId{};
  if (argument == nullptr) return false;
  // This must precede any read of the text, since an integer argument is not a readable address.
  if (IS_INTRESOURCE(argument)) {
    id.ordinal = LOWORD(reinterpret_cast<ULONG_PTR>(argument));
    return true;
  }
  // "#131" becomes 131, while "#12a" or "#70000" fails here and is kept as a name.
  if (ParseNumberName(argument, id.ordinal)) return true;
  if (argument[0] == '\0') return false;
  id.named = true;
  id.name = W32Utf16FromUtf8(argument);
  return true;
}

bool SameResourceId(const ResourceId &stored, const ResourceId &wanted) {
  if (stored.named != wanted.named) return false;
  if (!stored.named) return stored.ordinal == wanted.ordinal;
  if (stored.name.size() != wanted.name.size()) return false;
  for (size_t i = 0; i < stored.name.size(); ++i) {
    if (AsciiUpper(stored.name[i]) != AsciiUpper(wanted.name[i])) return false;
  }
  return true;
}

}  // namespace w32res
