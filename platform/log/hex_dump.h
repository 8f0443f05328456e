// Formats bytes as a readable hex dump, 16 bytes to a line.
#pragma once

#include <cstddef>
#include <string>

std::string FormatHexDump(const unsigned char* bytes, size_t length);
