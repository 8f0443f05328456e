// C runtime calls on program paths (the path is mapped with W32MapPath) and
// the C runtime extras the program uses.
#pragma once

#include <win32/types.h>

#include <cstdio>
#include <ctime>
#include <sys/stat.h>

W32_API FILE* w32_fopen(const char* path, const char* mode);
// The open of every data file the program reads: a descriptor (or a stream)
// for reading the regular file at the path; what is not a regular file (a
// folder, a FIFO, a device) is refused at once, never waited on: -1 (null)
// with errno EISDIR for a folder, EINVAL for the others.
W32_API int w32_open_regular(const char* path);
W32_API FILE* w32_fopen_regular(const char* path);
W32_API int w32_access(const char* path, int mode);
W32_API int w32_stat(const char* path, struct stat* info);
W32_API int w32_remove(const char* path);
W32_API int w32_rename(const char* from, const char* to);
// time() on the one clock (real or manual).
W32_API time_t w32_time(time_t* result);

inline int _access(const char* path, int mode) { return w32_access(path, mode); }

W32_API int _stricmp(const char* a, const char* b);
W32_API int _strnicmp(const char* a, const char* b, size_t n);
inline int stricmp(const char* a, const char* b) { return _stricmp(a, b); }
inline int strnicmp(const char* a, const char* b, size_t n) { return _strnicmp(a, b, n); }
// Byte-wise comparison of multi-byte strings (UTF-8 orders by code point).
W32_API int _mbscmp(const unsigned char* a, const unsigned char* b);
W32_API char* _strupr(char* s);
W32_API char* _strlwr(char* s);

// Digits of the value in the radix (2..36); a minus sign only in radix 10.
// An invalid radix gives an empty string.
W32_API char* _itoa(int value, char* buffer, int radix);
W32_API char* _ltoa(long value, char* buffer, int radix);
W32_API char* _ultoa(unsigned long value, char* buffer, int radix);

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
// Splits into drive ("C:"), folder (up to the last '\' or '/'), name and
// extension (from the last '.'). Any output may be null; outputs are cut to
// the _MAX_ sizes.
W32_API void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
// The reverse of _splitpath: adds ':' after the drive, a separator after the
// folder and '.' before the extension when missing. The result is cut to
// _MAX_PATH bytes.
W32_API void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);
