// Conversions between the UTF-16 text stored in resources and UTF-8.
#pragma once

#include <win32/types.h>

#include <string>
#include <string_view>

namespace w32res {

// UTF-16 text stored as count little-endian code units at units.
std::u16string ReadUtf16(const BYTE *units, size_t count);

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Invalid UTF-8 sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// The length of the longest prefix of UTF-8 text that has at most maxBytes
// bytes and does not end inside a character.
size_t Utf8PrefixLength(std::string_view text, size_t maxBytes);

}  // namespace w32res
