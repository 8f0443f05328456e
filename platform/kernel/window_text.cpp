// Window text: UTF-8 with the Western code page for the bytes that are no UTF-8.
#include <win32/window_text.h>

#include <cstring>

namespace {

// The Western single-byte code page's characters for 0x80 to 0x9F (0 where it has none); from 0xA0 on its
// characters are the code points of the same value.
constexpr char16_t kWestern80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t WesternCharacter(unsigned char b) {
  if (b < 0x80 || b >= 0xA0) return b;
  char32_t c = kWestern80[b - 0x80];
  return c ? c : W32_REPLACEMENT_CHARACTER;
}

}  // namespace

char32_t W32DecodeText(const char* text, size_t length, size_t* position) {
  if (!text || !position || *position >= length) return 0;
  const size_t at = *position;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  char32_t c = W32DecodeUtf8(text, length, position);
  // U+FFFD written out in UTF-8 is a character of the text, not a byte that failed.
  const bool written =
      c != W32_REPLACEMENT_CHARACTER || (*position - at == 3 && bytes[at] == 0xEF && bytes[at + 1] == 0xBF);
  if (written) return c;
  *position = at + 1;
  return WesternCharacter(bytes[at]);
}

size_t W32TextCharStart(const char* text, size_t length, size_t position) {
  if (!text || position >= length) return position;
  // A character takes at most four bytes: one of the three before may start the one that holds this byte.
  for (size_t back = 1; back <= 3 && back <= position; ++back) {
    size_t next = position - back;
    W32DecodeText(text, length, &next);
    if (next > position) return position - back;
  }
  return position;
}

size_t W32TextFitLength(const char* text, size_t length, size_t maxBytes) {
  if (!text) return 0;
  return length <= maxBytes ? length : W32TextCharStart(text, length, maxBytes);
}

std::string W32CutText(const std::string& text, size_t maxBytes) {
  return text.substr(0, W32TextFitLength(text.data(), text.size(), maxBytes));
}

size_t W32CopyText(char* out, size_t size, const char* text) {
  if (!out || size == 0) return 0;
  const char* from = text ? text : "";
  const size_t n = W32TextFitLength(from, std::strlen(from), size - 1);
  std::memmove(out, from, n);
  out[n] = 0;
  return n;
}

bool W32CopyWholeText(char* out, size_t size, const char* text) {
  const char* from = text ? text : "";
  const size_t n = std::strlen(from);
  if (!out || n >= size) return false;
  std::memmove(out, from, n + 1);
  return true;
}

std::string W32Utf8FromText(const char* text, size_t length) {
  std::string out;
  if (!text) return out;
  out.reserve(length);
  for (size_t i = 0; i < length;) W32AppendUtf8(out, W32DecodeText(text, length, &i));
  return out;
}
