// Handing names and data to the caller's buffers, with the documented sizes.
#pragma once

#include <string_view>

#include <win32/types.h>

namespace w32reg {

// Copies `bytes` to `data` when it fits in *size bytes; *size becomes the
// byte count. A null `data` only reports the size; a null `size` copies
// nothing. Too small a buffer gives ERROR_MORE_DATA, the needed size in *size
// and leaves the buffer alone.
LONG CopyData(std::string_view bytes, LPBYTE data, LPDWORD size);

// Copies `name` with its terminator to `buffer` of *length characters;
// *length becomes the name's length without the terminator. Too small a
// buffer gives ERROR_MORE_DATA and leaves both alone.
LONG CopyName(std::string_view name, LPSTR buffer, LPDWORD length);

}  // namespace w32reg
