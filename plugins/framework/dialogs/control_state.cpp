/*
 * Reads a control's current state and writes only on a difference; FillNameCombo alone rebuilds
 * its list every time. The writing functions do nothing for a null handle.
 */
#include "control_state.h"

#include <win32/controls.h>

namespace plugin {

std::string ControlText(HWND control) {
  char text[256] = "";
  // Text past 255 characters is cut off, so SetTextIfChanged finds a longer text different every
  // time and writes it again.
  if (control) ::GetWindowTextA(control, text, sizeof text);
  return text;
}

void SetTextIfChanged(HWND control, const std::string& text) {
  if (control && ControlText(control) != text) ::SetWindowTextA(control, text.c_str());
}

void EnableIfChanged(HWND control, bool enable) {
  if (control && (::IsWindowEnabled(control) != 0) != enable) ::EnableWindow(control, enable);
}

void CheckIfChanged(HWND button, bool checked) {
  const WPARAM state = checked ? BST_CHECKED : BST_UNCHECKED;
  // An indeterminate button equals neither state and is therefore set.
  if (button && static_cast<WPARAM>(::SendMessageA(button, BM_GETCHECK, 0, 0)) != state)
    ::SendMessageA(button, BM_SETCHECK, state, 0);
}

void ReadOnlyIfChanged(HWND edit, bool readOnly) {
  if (edit && ((::GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) != 0) != readOnly)
    ::SendMessageA(edit, EM_SETREADONLY, readOnly, 0);
}

void SelectIfChanged(HWND combo, int index) {
  // Index -1 stands for no selection in both messages, so it clears a selection and leaves an
  // empty one alone.
  if (combo && static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0)) != index)
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void FillNameCombo(HWND combo, const std::vector<std::string>& names, const std::string& current) {
  if (!combo) return;
  ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& name : names) ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  // Searching by text finds the item even if the combo sorts its list; -1 starts at the top and
  // case is ignored. A failed search gives -1, which clears the selection.
  const LRESULT index =
      ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current.c_str()));
  ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string ComboItem(HWND combo, int index) {
  const LRESULT length = ::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  // A bad index gives a negative length; 255 characters and the terminating zero just fill the
  // buffer.
  if (length < 0 || length > 255) return {};
  char text[256] = "";
  ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

}  // namespace plugin
