/*
 * Says no for hidden dialogs and while focus is on Cancel.
 */
#include <afx/FieldChecks.h>

#include <win32/user.h>

bool FieldLeftToCheck(HWND dialog) {
  if (!dialog || !::IsWindowVisible(dialog)) return false;
  HWND now = ::GetFocus();
  return !(now && ::IsChild(dialog, now) && ::GetDlgCtrlID(now) == IDCANCEL);
}
