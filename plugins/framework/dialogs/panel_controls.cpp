#include "panel_controls.h"

#include <win32/controls.h>

namespace plugin {

std::string TextOf(HWND control) {
  char text[256] = "";
  ::GetWindowTextA(control, text, sizeof text);
  return text;
}

void SetTextIfChanged(HWND control, const std::string& text) {
  if (control && TextOf(control) != text) ::SetWindowTextA(control, text.c_str());
}

void EnableIfChanged(HWND control, bool enable) {
  if (control && (::IsWindowEnabled(control) != 0) != enable) ::EnableWindow(control, enable);
}

void CheckIfChanged(HWND button, bool checked) {
  const WPARAM state = checked ? BST_CHECKED : BST_UNCHECKED;
  if (button && static_cast<WPARAM>(::SendMessageA(button, BM_GETCHECK, 0, 0)) != state)
    ::SendMessageA(button, BM_SETCHECK, state, 0);
}

}  // namespace plugin
