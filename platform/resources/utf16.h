// The UTF-16 text stored in resources; the conversions are in win32/utf.h.
#pragma once

#include <win32/types.h>

#include <string>
#include <string_view>

namespace w32res {

// UTF-16 text stored as count little-endian code units at units.
std::u16string ReadUtf16(const BYTE *units, size_t count);

// The length of the longest prefix of UTF-8 text that has at most maxBytes
// bytes and does not end inside a character.
size_t Utf8PrefixLength(std::string_view text, size_t maxBytes);

}  // namespace w32res
