// The configuration names the three configuration dialogs list: the sub-keys
// of "DuriRova" in store order, without "$cfg".
#pragma once

#include <afx/CString.h>
#include <win32/types.h>

#include <vector>

class CConfig;

std::vector<CString> ListConfigurations(CConfig& config);
// Fills the list box id of dialog with the names; returns their count.
int FillConfigList(HWND dialog, int id, CConfig& config);
// The text of the list box's selected entry ("" when nothing is selected).
CString SelectedListText(HWND dialog, int id);
// Whether name can be a configuration's name: not reserved, not blank, at
// most 79 characters and nothing the store would take as a key separator.
bool IsUsableConfigName(const char* name);
