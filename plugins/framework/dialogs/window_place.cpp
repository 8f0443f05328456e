/*
 * Converts a window rectangle to and from its settings text, and loads and saves that text with
 * the two scroll positions. Load keeps the text unchecked; parsing and the usability test wait
 * until Rect is called.
 */
#include "window_place.h"

#include <CConfig.h>
#include <window_rect.h>

#include <cstdio>
#include <string>

namespace plugin {

bool WindowPlace::Rect(RECT* out) const {
  int l = -1, t = -1, r = -1, b = -1;
  // Fewer than four numbers, as with the empty default from Load, means no stored place, and out
  // stays untouched.
  if (std::sscanf(rect.c_str(), "%d, %d, %d, %d", &l, &t, &r, &b) != 4) return false;
  const RECT kept{l, t, r, b};
  if (!IsUsableWindowRect(kept)) return false;
  *out = kept;
  return true;
}

void WindowPlace::SetRect(const RECT& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%d, %d, %d, %d", static_cast<int>(r.left), static_cast<int>(r.top),
                static_cast<int>(r.right), static_cast<int>(r.bottom));
  rect = text;
}

void WindowPlace::Load(CConfig& config, const char* key, const char* name) {
  const std::string base = name;
  char text[256] = "";
  config.GetCfgStr(key, (base + "rect").c_str(), "", text, sizeof text);
  rect = text;
  // A missing scroll setting starts the window at 0.
  scroll[0] = config.GetCfgInt(key, (base + "scrollx").c_str(), 0);
  scroll[1] = config.GetCfgInt(key, (base + "scrolly").c_str(), 0);
}

void WindowPlace::Save(CConfig& config, const char* key, const char* name) const {
  const std::string base = name;
  config.SetCfgStr(key, (base + "rect").c_str(), rect.c_str());
  config.SetCfgInt(key, (base + "scrollx").c_str(), scroll[0]);
  config.SetCfgInt(key, (base + "scrolly").c_str(), scroll[1]);
}

}  // namespace plugin
