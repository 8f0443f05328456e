// The matrix's EQ panel: the controls of the host's dialog bar (template
// 353) and of the plug-in's EQ window (template 364, the same controls
// without the channel list). Neither keeps a value of its own: each action
// changes the device's model and both are filled again from it.
#pragma once

#include <afx/CCmdUI.h>
#include <panel_commands.h>
#include <panel_window.h>

#include <string>

#include "richmond_dialog_ids.h"

class CMyeq;

namespace richmond {

// The panel's handlers over one window that holds its controls.
class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  void OnSpin(NMHDR* header, LRESULT* result);
  // The host hears of an edit; a field being typed shows the new value too.
  void Edited();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

// The EQ window (template 364).
using CEqWindowDlg = plugin::CPanelWindowOf<CEqPanelDlg, CMyeq, IDD_RSD_WINDOW>;

}  // namespace richmond
