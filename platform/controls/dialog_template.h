// Reading DIALOG and DIALOGEX templates as the resource compiler lays them out.
#pragma once

#include <win32/controls.h>

#include <string>
#include <vector>

namespace w32c {

// A name in a template: an ordinal (0xFFFF then a WORD) or a string.
struct TemplateName {
  WORD ordinal = 0;  // non-zero when the name is an ordinal
  std::string text;
  bool empty() const { return ordinal == 0 && text.empty(); }
};

struct TemplateItem {
  DWORD style = 0, exStyle = 0, helpId = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  std::string className;  // predefined ordinals turned into their class names
  TemplateName title;
  std::vector<BYTE> creationData;
};

struct DialogTemplate {
  bool extended = false;
  DWORD style = 0, exStyle = 0, helpId = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  TemplateName menu, windowClass;
  std::string title;
  bool hasFont = false;
  WORD pointSize = 0, weight = 0;
  BYTE italic = 0, charset = 0;
  std::string face;
  std::vector<TemplateItem> items;
};

// Parses a template of `size` bytes (size 0: unknown, trust the template). False when it is cut short.
bool ParseDialogTemplate(const void *data, size_t size, DialogTemplate *out);

}  // namespace w32c
