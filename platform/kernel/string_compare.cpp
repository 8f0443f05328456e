// lstrcmp and lstrcmpi: "word sort" comparison as the user sees names
// ordered, for single-byte text:
//  1. ignoring hyphens and apostrophes, and case: symbols and blanks come
//     before digits, digits before letters, letters in alphabetical order,
//     other bytes (UTF-8 sequences) last by value;
//  2. then the text with fewer hyphens and apostrophes first;
//  3. then (lstrcmp only) at the first letter that differs only in case, the
//     small letter first;
//  4. then byte order.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include <win32/window_text.h>

#include "kernel_internal.h"

namespace {

bool Ignored(unsigned char c) { return c == '-' || c == '\''; }

// The primary weight of a byte.
int Weight(unsigned char c) {
  if (c >= 0x80) return 0x400 + c;
  if (std::isalpha(c)) return 0x300 + std::tolower(c);
  if (std::isdigit(c)) return 0x200 + c;
  return 0x100 + c;
}

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

int WordCompare(const char* a, const char* b, bool caseMatters) {
  const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
  const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
  // 1. Primary weights without the ignored characters.
  std::vector<int> wx, wy;
  int ignoredX = 0, ignoredY = 0;
  for (const unsigned char* p = x; *p; ++p) {
    if (Ignored(*p))
      ++ignoredX;
    else
      wx.push_back(Weight(*p));
  }
  for (const unsigned char* p = y; *p; ++p) {
    if (Ignored(*p))
      ++ignoredY;
    else
      wy.push_back(Weight(*p));
  }
  if (wx != wy) return std::lexicographical_compare(wx.begin(), wx.end(), wy.begin(), wy.end()) ? -1 : 1;
  // 2. Fewer ignored characters first.
  if (ignoredX != ignoredY) return ignoredX < ignoredY ? -1 : 1;
  // 3. Case: small letters first.
  if (caseMatters) {
    const unsigned char *p = x, *q = y;
    while (*p && *q) {
      if (Ignored(*p)) {
        ++p;
        continue;
      }
      if (Ignored(*q)) {
        ++q;
        continue;
      }
      if (*p != *q && std::isalpha(*p) && std::isalpha(*q)) return std::islower(*p) ? -1 : 1;
      ++p;
      ++q;
    }
  }
  // 4. Bytes.
  return caseMatters ? Sign(strcmp(a ? a : "", b ? b : "")) : 0;
}

}  // namespace

int lstrcmp(LPCSTR a, LPCSTR b) { return WordCompare(a, b, true); }

int lstrcmpi(LPCSTR a, LPCSTR b) { return WordCompare(a, b, false); }

int lstrlen(LPCSTR s) { return s ? static_cast<int>(strlen(s)) : 0; }

LPSTR lstrcpy(LPSTR to, LPCSTR from) {
  if (!to || !from) return nullptr;
  return strcpy(to, from);
}

LPSTR lstrcpyn(LPSTR to, LPCSTR from, int count) {
  if (!to || !from || count <= 0) return nullptr;
  // Cut between characters: a letter that does not fit whole is left out (the letter at the cut is read whole,
  // up to its fourth byte).
  const size_t room = static_cast<size_t>(count - 1);
  const size_t n = W32TextFitLength(from, strnlen(from, room + 4), room);
  memmove(to, from, n);
  to[n] = '\0';
  return to;
}

LPSTR lstrcat(LPSTR to, LPCSTR from) {
  if (!to || !from) return nullptr;
  return strcat(to, from);
}
