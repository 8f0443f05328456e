#include "window_place.h"

#include <cstdio>

namespace plugin {

bool WindowPlace::Rect(RECT* out) const {
  int l = -1, t = -1, r = -1, b = -1;
  if (std::sscanf(rect.c_str(), "%d, %d, %d, %d", &l, &t, &r, &b) != 4) return false;
  if (static_cast<long long>(r) - l <= 0 || static_cast<long long>(b) - t <= 0) return false;
  *out = {l, t, r, b};
  return true;
}

void WindowPlace::SetRect(const RECT& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%d, %d, %d, %d", static_cast<int>(r.left), static_cast<int>(r.top),
                static_cast<int>(r.right), static_cast<int>(r.bottom));
  rect = text;
}

}  // namespace plugin
