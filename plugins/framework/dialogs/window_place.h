// Where a plug-in's resizable window was: its rectangle in screen
// coordinates as the settings keep it ("%d, %d, %d, %d", empty or -1s when
// none) and its scroll position in pixels.
#pragma once

#include <win32/types.h>

#include <string>

class CConfig;

namespace plugin {

struct WindowPlace {
  std::string rect;
  int scroll[2] = {0, 0};

  // The rectangle when a window placed there can be seen and used (at least
  // the minimum tracking size, on the screen).
  bool Rect(RECT* out) const;
  void SetRect(const RECT& r);
  // The settings "<name>rect", "<name>scrollx" and "<name>scrolly" below key.
  void Load(CConfig& config, const char* key, const char* name);
  void Save(CConfig& config, const char* key, const char* name) const;
};

}  // namespace plugin
