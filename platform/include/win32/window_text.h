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
// The bytes of the longest beginning of such text that holds at most maxBytes bytes and ends between
// characters: text kept within a size is cut here, never inside a letter.
W32_API size_t W32TextFitLength(const char* text, size_t length, size_t maxBytes);
// Such text cut to at most maxBytes bytes in the same way.
W32_API std::string W32CutText(const std::string& text, size_t maxBytes);
// Copies the whole characters of null-terminated text that fit into `size` bytes with the terminator, and
// the terminator (nothing with size 0; null text copies as empty); returns the bytes copied.
W32_API size_t W32CopyText(char* out, size_t size, const char* text);
// Copies null-terminated text with its terminator into `size` bytes only when all of it fits: a path or a name
// cut short names something else. False, and `out` as it was, when it does not fit (null text copies as empty).
W32_API bool W32CopyWholeText(char* out, size_t size, const char* text);
// Such text as well-formed UTF-8.
W32_API std::string W32Utf8FromText(const char* text, size_t length);
