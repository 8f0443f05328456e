// The slots a plug-in's System Control page fills in from its device's model
// (CControlPage's, and the data exchange of its fields): a page's class
// declares them with this line and defines them.
#pragma once

#include "CTabbedControlDlg.h"

#define PLUGIN_CONTROL_PAGE_SLOTS              \
  void LoadFromModel() override;               \
  void RefreshFromModel() override;            \
  void ApplyToModel() override;                \
  bool Step(int spinId, bool up) override;     \
  void DoDataExchange(CDataExchange* dx) override
