// The window rectangles the device plug-ins keep in their settings, as the
// text "left, top, right, bottom".
#pragma once

#include <win32/types.h>

#include <string>

namespace plugin {

// False (rect untouched) when the text is not four numbers or the rectangle has no width or height.
bool ParseWindowRect(const std::string& text, RECT* rect);
std::string WindowRectText(const RECT& rect);

}  // namespace plugin
