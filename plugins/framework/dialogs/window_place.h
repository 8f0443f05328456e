// Where a plug-in's resizable window was: its rectangle in screen
// coordinates as the settings keep it ("%d, %d, %d, %d", empty or -1s when
// none) and its scroll position in pixels.
#pragma once

#include <win32/types.h>

#include <string>

namespace plugin {

struct WindowPlace {
  std::string rect;
  int scroll[2] = {0, 0};

  // The rectangle when it has a positive width and height.
  bool Rect(RECT* out) const;
  void SetRect(const RECT& r);
};

}  // namespace plugin
