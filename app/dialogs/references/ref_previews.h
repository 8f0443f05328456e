// What the reference file dialogs show of a selected file: the header of a
// ".ref" file and the description of a ".rgp" group file. Fixed-size text
// fields are read only within their field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct RefFilePreview {
  std::string comment, rate, fft, version;
};

// The text of a fixed-size field: up to its first zero byte, at most size - 1 characters.
std::string FixedFieldText(const char* field, size_t size);
// "1.0" for version 1, else the high and the low byte as "%d.%.2d".
std::string RefVersionText(uint16_t version);

// The preview of the first bytes of a ".ref" file; false (fields empty) for a
// short or foreign file, with the reason logged.
bool PreviewRefBytes(const uint8_t* data, size_t size, RefFilePreview* out);
bool PreviewRefFile(const char* path, RefFilePreview* out);
// The description of a group file ("<No Comment>" when empty); false for a
// short or foreign file or one older than version 0x200.
bool PreviewGroupBytes(const uint8_t* data, size_t size, std::string* description);
bool PreviewGroupFile(const char* path, std::string* description);
