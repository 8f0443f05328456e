// Small string helpers of the interface: splitting a text into runs and
// finding the number inside a label.
#include "chart_internal.h"

#include <cstring>

int SplitString(char* text, int n) {
  int length = static_cast<int>(strlen(text));
  if (length == 0) return 0;
  if (n <= 0) return 1;
  int k = length / n;
  if (k == 0) return 1;
  // Runs start at multiples of n. With n 4, "ab  cd" is cut at index 3, and the blank at index 2
  // becomes a terminator too, which leaves "ab" at 0 and "cd" at 4.
  for (int j = k; j >= 1; --j) {
    int cut = n * j - 1;
    if (cut <= 0 || cut >= length) continue;
    text[cut] = '\0';
    for (int back = 1; back < n && cut - back > 0; ++back) {
      char& c = text[cut - back];
      if (c != ' ' && c != '\0') break;
      c = '\0';
    }
  }
  return 1;
}

char* FirstDig(const char* text) {
  for (const char* p = text; *p; ++p)
    if ((*p >= '0' && *p <= '9') || *p == '+' || *p == '-') return const_cast<char*>(p);
  return nullptr;
}

char* FirstNotDig(const char* text) {
  const char* p = text;
  while (*p && ((*p >= '0' && *p <= '9') || strchr("+-.eE", *p))) ++p;
  return const_cast<char*>(p);
}

void StrShiftLeft(char* text, int n) {
  size_t length = strlen(text);
  if (n <= 0) return;
  if (static_cast<size_t>(n) >= length) {
    text[0] = '\0';
    return;
  }
  // The extra 1 carries the terminator along, and memmove is needed because the two ranges can
  // overlap.
  memmove(text, text + n, length - n + 1);
}
