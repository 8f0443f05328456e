/*
 * Tests handles or ids in order and stops at the first missing one, so a group is logged once.
 */
#include "panel_controls.h"

#include <tqlog.h>
#include <win32/user.h>

namespace plugin {

bool ControlsFound(std::initializer_list<HWND> controls, const char* what, const char* where) {
  for (HWND control : controls) {
    if (!control) {
      _log(128, "CMyeq::%s:  Failed to get %s.\n", where, what);
      return false;
    }
  }
  return true;
}

bool ControlsFound(HWND panel, std::initializer_list<int> ids, const char* what, const char* where) {
  for (int id : ids) {
    // The list of one null makes the overload above log and return false.
    if (!::GetDlgItem(panel, id)) return ControlsFound({nullptr}, what, where);
  }
  return true;
}

}  // namespace plugin
