/*
 * Turns a rectangle into comma-separated text and back, refusing text that gives no area.
 */
#include "window_placement.h"

#include <cstdio>

namespace plugin {

bool ParseWindowRect(const std::string& text, RECT* rect) {
  int left = 0, top = 0, right = 0, bottom = 0;
  if (std::sscanf(text.c_str(), "%d , %d , %d , %d", &left, &top, &right, &bottom) != 4) return false;
  // Edges must be in order: "10, 20, 10, 80" has four numbers but no width, so it fails.
  if (right <= left || bottom <= top) return false;
  *rect = RECT{left, top, right, bottom};
  return true;
}

std::string WindowRectText(const RECT& rect) {
  char text[64];
  std::snprintf(text, sizeof text, "%d, %d, %d, %d", static_cast<int>(rect.left), static_cast<int>(rect.top),
                static_cast<int>(rect.right), static_cast<int>(rect.bottom));
  return text;
}

}  // namespace plugin
