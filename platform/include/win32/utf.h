// UTF-8 and UTF-16 text. Every piece converts through these calls.
//
// Ill-formed input never stops a conversion: each maximal ill-formed part
// (a byte that cannot start a character, or the start of a character that the
// next byte or the end of the text cuts short) becomes one U+FFFD, and an
// unpaired surrogate becomes U+FFFD. Overlong forms, surrogate code points and
// values above U+10FFFF are ill-formed in UTF-8. Nothing is read past the
// given length.
#pragma once

#include <win32/types.h>

#include <cstddef>
#include <string>

#define W32_REPLACEMENT_CHARACTER 0xFFFD

// The character that starts at text[*position] in text of length bytes;
// *position moves past it (past at least one byte). With *position at or
// beyond length the result is 0 and *position stays.
W32_API char32_t W32DecodeUtf8(const char* text, size_t length, size_t* position);

// The characters (letters, whatever their script) of text of length bytes, and the bytes its first `letters`
// characters take (length when it holds fewer).
W32_API size_t W32Utf8Letters(const char* text, size_t length);
W32_API size_t W32Utf8LettersBytes(const char* text, size_t length, size_t letters);

// Appends c in UTF-8 or in UTF-16; a surrogate or a value above U+10FFFF is
// appended as U+FFFD.
W32_API void W32AppendUtf8(std::string& out, char32_t c);
W32_API void W32AppendUtf16(std::u16string& out, char32_t c);

// Whole texts. Null text gives the empty string; the forms without a length
// read up to the terminator.
W32_API std::u16string W32Utf16FromUtf8(const char* text, size_t length);
W32_API std::u16string W32Utf16FromUtf8(const char* text);
W32_API std::string W32Utf8FromUtf16(const char16_t* text, size_t length);
W32_API std::string W32Utf8FromUtf16(const char16_t* text);
