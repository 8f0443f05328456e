// The RAMSA EQ panel: the controls of the host's dialog bar (template 352)
// and of the plug-in's EQ window (template 353, the same controls without
// the device list). Neither keeps a value of its own: each action changes
// the device's model and both are filled again from it.
#pragma once

#include <afx/CCmdUI.h>
#include <panel_commands.h>
#include <panel_window.h>

#include "ramsa_dialog_ids.h"

class CMyeq;

namespace ramsa {

// The panel's handlers over one window that holds its controls.
class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  CMyeq& m_device;
};

// The EQ window (template 353).
using CEqWindowDlg = plugin::CPanelWindowOf<CEqPanelDlg, CMyeq, IDD_RAMSA_EQ_WINDOW>;

}  // namespace ramsa
