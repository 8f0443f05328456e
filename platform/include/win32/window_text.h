// Window and control text: UTF-8, where a byte that starts no well-formed UTF-8 character is the
// character of the single-byte Western code page (0xB1 the plus-minus sign, 0xB0 the degree sign, 0x80
// the euro sign) and the next character starts after it.
#pragma once

#include <win32/utf.h>

// The character of such text that starts at text[*position]; *position moves as with W32DecodeUtf8.
W32_API char32_t W32DecodeText(const char* text, size_t length, size_t* position);
// Where the character of such text that holds the byte at `position` starts (`position` itself for the first
// byte of a character; `length` and beyond stay as they are).
W32_API size_t W32TextCharStart(const char* text, size_t length, size_t position);
// Such text as well-formed UTF-8.
W32_API std::string W32Utf8FromText(const char* text, size_t length);
