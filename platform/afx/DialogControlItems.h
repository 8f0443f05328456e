// Finds the items of a dialog template that name a class id ("{...}") and
// copies the template without them, for the dialog manager to make the rest.
#pragma once

#include <win32/types.h>

#include <string>
#include <vector>

namespace afx_internal {

struct ControlItem {
  CLSID clsid{};
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  UINT id = 0;
  std::string title;
  size_t index = 0;  // the item's place in the template
};

// FALSE when the template does not parse; otherwise *filtered holds the copy
// (empty when no item names a class id).
bool SplitControlItems(const void* dialogTemplate, std::vector<ControlItem>* controls, std::vector<BYTE>* filtered);

// Makes the controls of the items in the dialog window parent (their
// rectangles in parent's dialog units), each loading the persisted
// properties the template's initialisation data holds for its id (the
// template templateName of instance; defaults without), before its window
// is made. FALSE when one could not be made.
bool CreateControlItems(HWND parent, const std::vector<ControlItem>& items, HINSTANCE instance,
                        LPCTSTR templateName);

}  // namespace afx_internal
