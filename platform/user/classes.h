// The registered window classes.
#pragma once

#include "window.h"

namespace w32u {

// The class a window is created from: the instance's own class first, then a global class, then any
// class of that name (a class registered by another module of this process).
std::shared_ptr<WindowClass> LookupClass(LPCSTR name, HINSTANCE instance);
bool SameName(const std::string &a, const char *b);

}  // namespace w32u
