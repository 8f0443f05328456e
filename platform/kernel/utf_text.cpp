// UTF-8 and UTF-16 conversions.
#include <win32/utf.h>

namespace {

constexpr char32_t kReplacement = W32_REPLACEMENT_CHARACTER;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

char32_t W32DecodeUtf8(const char* text, size_t length, size_t* position) {
  if (!text || !position || *position >= length) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t i = *position;
  const unsigned char lead = bytes[i++];
  // The lead byte fixes how many bytes follow and the range of the first of
  // them; the narrow first ranges shut out overlong forms, surrogates and
  // values above U+10FFFF.
  int following = 0;
  char32_t c = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead < 0x80) {
    c = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    following = 1, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    following = 2, c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    following = 3, c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    c = kReplacement;
  }
  for (int k = 0; k < following; ++k) {
    if (i >= length || bytes[i] < low || bytes[i] > high) {
      c = kReplacement;  // the byte that does not fit starts the next character
      break;
    }
    c = (c << 6) | (bytes[i++] & 0x3F);
    low = 0x80, high = 0xBF;
  }
  *position = i;
  return c;
}

void W32AppendUtf8(std::string& out, char32_t c) {
  if (IsSurrogate(c) || c > 0x10FFFF) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void W32AppendUtf16(std::u16string& out, char32_t c) {
  if (IsSurrogate(c) || c > 0x10FFFF) c = kReplacement;
  if (c >= 0x10000) {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

std::u16string W32Utf16FromUtf8(const char* text, size_t length) {
  std::u16string out;
  if (!text) return out;
  out.reserve(length);
  size_t i = 0;
  while (i < length) W32AppendUtf16(out, W32DecodeUtf8(text, length, &i));
  return out;
}

std::u16string W32Utf16FromUtf8(const char* text) {
  return text ? W32Utf16FromUtf8(text, std::char_traits<char>::length(text)) : std::u16string();
}

std::string W32Utf8FromUtf16(const char16_t* text, size_t length) {
  std::string out;
  if (!text) return out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    char32_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    W32AppendUtf8(out, c);  // a lone surrogate becomes U+FFFD there
  }
  return out;
}

std::string W32Utf8FromUtf16(const char16_t* text) {
  return text ? W32Utf8FromUtf16(text, std::char_traits<char16_t>::length(text)) : std::string();
}

size_t W32Utf8Letters(const char* text, size_t length) {
  size_t letters = 0;
  for (size_t at = 0; at < length; ++letters) W32DecodeUtf8(text, length, &at);
  return letters;
}

size_t W32Utf8LettersBytes(const char* text, size_t length, size_t letters) {
  size_t at = 0;
  for (size_t n = 0; n < letters && at < length; ++n) W32DecodeUtf8(text, length, &at);
  return at;
}
