// UTF-8 and UTF-16 text, for OLECHAR strings and BSTRs.
#include <win32/oleauto.h>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[*i], advancing *i; malformed or overlong
// sequences and surrogates become U+FFFD (one byte consumed).
char32_t DecodeUtf8(const unsigned char* text, size_t length, size_t* i) {
  unsigned char b = text[*i];
  int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (extra == 0) {
    ++*i;
    return b;
  }
  if (extra < 0 || *i + static_cast<size_t>(extra) >= length) {
    ++*i;
    return kReplacement;
  }
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char n = text[*i + k];
    if ((n & 0xC0) != 0x80) {
      ++*i;
      return kReplacement;
    }
    c = (c << 6) | (n & 0x3F);
  }
  static const char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++*i;
    return kReplacement;
  }
  *i += extra + 1;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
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

}  // namespace

std::u16string W32Utf16FromUtf8(const char* text, size_t length) {
  std::u16string out;
  if (!text) return out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < length) {
    char32_t c = DecodeUtf8(bytes, length, &i);
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::u16string W32Utf16FromUtf8(const char* text) {
  return text ? W32Utf16FromUtf8(text, std::char_traits<char>::length(text)) : std::u16string();
}

std::string W32Utf8FromUtf16(const OLECHAR* text, size_t length) {
  std::string out;
  if (!text) return out;
  for (size_t i = 0; i < length; ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;  // a lone surrogate
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::string W32Utf8FromUtf16(const OLECHAR* text) {
  return text ? W32Utf8FromUtf16(text, std::char_traits<char16_t>::length(text)) : std::string();
}

BSTR W32BstrFromUtf8(const char* text) {
  if (!text) return nullptr;
  std::u16string wide = W32Utf16FromUtf8(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string W32Utf8FromBstr(BSTR bstr) { return W32Utf8FromUtf16(bstr, SysStringLen(bstr)); }
