// C runtime string extras: case-insensitive comparison, number to text,
// path splitting.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include <win32/crt.h>

// Returns the difference of the first unequal lower-cased bytes. Testing x for zero is enough,
// because a string that ends earlier already differs. The casts keep bytes above 127 from reaching
// tolower as negative values.
int _stricmp(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int x = std::tolower(static_cast<unsigned char>(*a));
    int y = std::tolower(static_cast<unsigned char>(*b));
    if (x != y || x == 0) return x - y;
  }
}

int _strnicmp(const char* a, const char* b, size_t n) {
  // At most n bytes are compared, and n of zero counts as equal.
  for (; n > 0; --n, ++a, ++b) {
    int x = std::tolower(static_cast<unsigned char>(*a));
    int y = std::tolower(static_cast<unsigned char>(*b));
    if (x != y || x == 0) return x - y;
  }
  return 0;
}

int _mbscmp(const unsigned char* a, const unsigned char* b) {
  int c = strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

char* _strupr(char* s) {
  // A null string is returned unchanged.
  for (char* p = s; p && *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return s;
}

char* _strlwr(char* s) {
  for (char* p = s; p && *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return s;
}

namespace {

// Collects digits from the lowest up, then copies them in reverse: 255 in radix 16 yields f, f.
// The do loop makes zero come out as "0". A bad radix gives an empty string.
char* Digits(unsigned long long magnitude, bool negative, char* buffer, int radix) {
  if (!buffer) return buffer;
  if (radix < 2 || radix > 36) {
    buffer[0] = '\0';
    return buffer;
  }
  // The longest case is 64 binary digits.
  char reversed[72];
  int n = 0;
  do {
    int d = static_cast<int>(magnitude % static_cast<unsigned>(radix));
    reversed[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    magnitude /= static_cast<unsigned>(radix);
  } while (magnitude);
  char* out = buffer;
  if (negative) *out++ = '-';
  while (n) *out++ = reversed[--n];
  *out = '\0';
  return buffer;
}

}  // namespace

// Outside radix 10 a negative value shows its two's complement bits.
char* _itoa(int value, char* buffer, int radix) {
  // Subtracting in unsigned arithmetic also works for the smallest int: -2147483648 becomes
  // 2147483648, where negating it as an int would overflow.
  if (radix == 10 && value < 0) return Digits(0ull - static_cast<unsigned long long>(value), true, buffer, radix);
  // Going through unsigned int keeps the int's width, so -1 in radix 16 gives eight f digits, not
  // sixteen.
  return Digits(static_cast<unsigned int>(value), false, buffer, radix);
}

char* _ltoa(long value, char* buffer, int radix) {
  if (radix == 10 && value < 0) return Digits(0ull - static_cast<unsigned long long>(value), true, buffer, radix);
  return Digits(static_cast<unsigned long>(value), false, buffer, radix);
}

char* _ultoa(unsigned long value, char* buffer, int radix) { return Digits(value, false, buffer, radix); }

namespace {

// The capacity includes the terminator and must be at least 1, as capacity - 1 would wrap at zero.
// Longer text is cut, and a null target is skipped.
void CopyCut(char* out, const char* from, size_t length, size_t capacity) {
  if (!out) return;
  length = std::min(length, capacity - 1);
  memcpy(out, from, length);
  out[length] = '\0';
}

}  // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  if (!path) path = "";
  const char* p = path;
  // For C:\dir\a.tar.gz the parts are "C:", "\dir\", "a.tar" and ".gz".
  if (std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
    CopyCut(drive, p, 2, _MAX_DRIVE);
    p += 2;
  } else {
    CopyCut(drive, p, 0, _MAX_DRIVE);
  }
  const char* lastSep = nullptr;
  for (const char* q = p; *q; ++q)
    if (*q == '\\' || *q == '/') lastSep = q;
  const char* name = lastSep ? lastSep + 1 : p;
  CopyCut(dir, p, static_cast<size_t>(name - p), _MAX_DIR);
  // Only the part after the last separator is searched, so a dot in a folder name starts no
  // extension.
  const char* dot = strrchr(name, '.');
  size_t nameLength = dot ? static_cast<size_t>(dot - name) : strlen(name);
  CopyCut(fname, name, nameLength, _MAX_FNAME);
  CopyCut(ext, dot ? dot : name + nameLength, dot ? strlen(dot) : 0, _MAX_EXT);
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
  if (!path) return;
  // The result is built apart from path, so path may be the same buffer as one of the inputs.
  std::string out;
  if (drive && *drive) {
    out += drive[0];
    out += ':';
  }
  if (dir && *dir) {
    out += dir;
    char last = out.back();
    // The added separator follows the folder's style: "a/b" gets a slash, while "a" or a mix of
    // both gets a backslash.
    if (last != '\\' && last != '/') out += strchr(dir, '/') && !strchr(dir, '\\') ? '/' : '\\';
  }
  if (fname) out += fname;
  if (ext && *ext) {
    if (*ext != '.') out += '.';
    out += ext;
  }
  CopyCut(path, out.c_str(), out.size(), _MAX_PATH);
}
