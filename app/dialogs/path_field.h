// Paths kept in the fixed fields of the settings: a path that does not fit is refused, never cut short into
// the name of another file.
#pragma once

#include <cstddef>

class CWnd;

// Puts `path` into the field of `size` bytes when all of it fits; otherwise the field keeps its path and, with an
// owner, the user is told over it that the path is not a correct one. True when taken.
bool TakePath(CWnd* owner, char* field, size_t size, const char* path);
template <size_t N>
bool TakePath(CWnd* owner, char (&field)[N], const char* path) {
  return TakePath(owner, field, N, path);
}
// The path edit `id` of a dialog takes no more than a field of `size` bytes holds.
void LimitPathEdit(CWnd* dialog, int id, size_t size);
