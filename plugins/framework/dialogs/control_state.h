// Small writes to dialog controls that happen only where the control differs
// from what is wanted, so that refreshing a panel or page from the model does
// not flicker, move a caret or report a change.
#pragma once

#include <win32/types.h>

#include <string>
#include <vector>

namespace plugin {

std::string ControlText(HWND control);
void SetTextIfChanged(HWND control, const std::string& text);
void EnableIfChanged(HWND control, bool enable);
void CheckIfChanged(HWND button, bool checked);
void ReadOnlyIfChanged(HWND edit, bool readOnly);
void SelectIfChanged(HWND combo, int index);
// The text of a combo box's item index (empty when there is none or it is longer than 255).
std::string ComboItem(HWND combo, int index);
// The combo refilled with names and the one equal to current selected (none when it is not there).
void FillNameCombo(HWND combo, const std::vector<std::string>& names, const std::string& current);

}  // namespace plugin
