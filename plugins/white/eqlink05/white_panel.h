// The White EQ panel: the controls of the host's dialog bar (template 353)
// and of the plug-in's EQ window (template 367, the same controls without
// the device list). Neither keeps a value of its own: each action changes
// the device's model and both are filled again from it.
#pragma once

#include <afx/CCmdUI.h>
#include <panel_commands.h>
#include <panel_window.h>

#include <string>

#include "white_dialog_ids.h"

class CMyeq;

namespace white {

// A panel edit's text as a value: decimal, rounded through decimals places.
float RoundedEditValue(const std::string& text, int decimals);

// The panel's handlers over one window that holds its controls.
class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

  // What an edit reads, rounded to two decimals (the filter gain to three).
  float ReadEdit(int id) const;

private:
  // A typed filter value applied through the device's slot.
  void ApplyFilterEdit(int id, HRESULT (CMyeq::*set)(LONG, float));

  CMyeq& m_device;
};

// The EQ window (template 367).
using CEqWindowDlg = plugin::CPanelWindowOf<CEqPanelDlg, CMyeq, IDD_WHITE_EQ_WINDOW>;

}  // namespace white
