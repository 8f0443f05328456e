// A panel's refresh finds its controls first: with one of a group missing it
// logs which group ("edit boxes", "spinners", ...) and leaves the panel alone.
#pragma once

#include <win32/types.h>

#include <initializer_list>

namespace plugin {

// True when no control is null; otherwise logs "CMyeq::<where>:  Failed to get <what>.\n".
bool ControlsFound(std::initializer_list<HWND> controls, const char* what, const char* where = "SetDialogBar");
// The same for the controls of panel with these ids.
bool ControlsFound(HWND panel, std::initializer_list<int> ids, const char* what, const char* where = "SetDialogBar");

}  // namespace plugin
