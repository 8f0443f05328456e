// Writes to a panel's controls that leave a control alone when it already
// shows what is asked, so that a refresh neither flickers nor moves the
// caret of a field.
#pragma once

#include <win32/types.h>

#include <string>

namespace plugin {

std::string TextOf(HWND control);
void SetTextIfChanged(HWND control, const std::string& text);
void EnableIfChanged(HWND control, bool enable);
void CheckIfChanged(HWND button, bool checked);

}  // namespace plugin
