// Checks the headers of a .bmp file before it is loaded: only files whose
// colour table and pixel rows fit what the headers promise are accepted.
#pragma once

// True when the file exists and its headers describe a 1, 4, 8 or 24-bit
// image with at most 256 colours whose pixel rows all lie within the file.
bool BmpFileHeadersSound(const char* path);
