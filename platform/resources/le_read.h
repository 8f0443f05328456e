// Little-endian reads of the fields of stored resource formats.
#pragma once

#include <win32/types.h>

namespace w32res {

inline WORD ReadLe16(const BYTE *p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

inline DWORD ReadLe32(const BYTE *p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

}  // namespace w32res
