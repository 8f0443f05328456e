// The error handler's message box and the keyboard flush after a declined
// question.
#include "chart_internal.h"

#include <win32/controls.h>
#include <win32/user.h>

namespace tqchart {

namespace {
// Shows the error handler's message with buttons and icon chosen by error class: warnings and
// errors ask yes or no, notes and fatal errors offer only OK. An installed hook gets the same
// caption, text and style and answers in place of the message box.
ErrorBoxHook g_hook = nullptr;
}  // namespace

// Returns the previous hook so that a caller can restore it; null brings back the message box.
ErrorBoxHook SetErrorBoxHook(ErrorBoxHook hook) {
  ErrorBoxHook old = g_hook;
  g_hook = hook;
  return old;
}

int ShowErrorBox(const char* caption, const char* text, int errorClass) {
  UINT style = kMbTaskModal;
  switch (static_cast<ErrorClass>(errorClass)) {
    case ErrorClass::Note: style |= kMbIconInformation | kMbOk; break;
    case ErrorClass::Warning:
    case ErrorClass::Error: style |= kMbIconQuestion | kMbYesNo; break;
    case ErrorClass::Fatal: style |= kMbIconExclamation | kMbOk; break;
  }
  if (g_hook) return g_hook(caption, text, style);
  return MessageBoxA(nullptr, text, caption, style);
}

void DiscardKeyboardInput() {
  MSG msg;
  // Removes queued key messages until none is left, without dispatching them.
  while (PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
}

}  // namespace tqchart
