// The Sabine EQ panel: the controls of the host's dialog bar (template 353)
// and of the plug-in's EQ window (template 367, the same controls without
// the device list). Neither keeps a value of its own: each action changes
// the device's model and both are filled again from it.
#pragma once

#include <panel_commands.h>
#include <panel_window.h>

#include <string>

#include "sabine_dialog_ids.h"

class CMyeq;

namespace sabine {

// The panel's handlers over one window that holds its controls.
class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  // The host redraws and fills the panels again.
  void Refresh();
  void OnSpin(NMHDR* header, LRESULT* result);
  void ChooseMode(int mode);
  void OnBypass(UINT id);
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

// The EQ window (template 367).
using CEqWindowDlg = plugin::CPanelWindowOf<CEqPanelDlg, CMyeq, IDD_SABINE_EQ_WINDOW>;

}  // namespace sabine
