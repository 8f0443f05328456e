// The EAW EQ panel: the controls of the host's dialog bar (template 353)
// and of the plug-in's EQ window (template 367, the same controls without
// the device list). Neither keeps a value of its own: each action changes
// the device's model and both are filled again from it.
#pragma once

#include <afx/CCmdUI.h>
#include <panel_commands.h>
#include <panel_window.h>

#include <string>

#include "eaw_dialog_ids.h"

class CMyeq;

namespace eaw {

// The panel's handlers over one window that holds its controls.
class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  CMyeq& m_device;
};

// The EQ window (template 367).
using CEqWindowDlg = plugin::CPanelWindowOf<CEqPanelDlg, CMyeq, IDD_EAW_WINDOW>;

}  // namespace eaw
