// The TC 1128 EQ panel: the controls of the host's dialog bar (template
// 129) and of the plug-in's EQ window (template 356, the same controls
// without the device list). Neither keeps a value of its own: each action
// changes the device's model and both are filled again from it.
#pragma once

#include <afx/CCmdUI.h>
#include <panel_commands.h>
#include <panel_window.h>

#include <string>

#include "tc_dialog_ids.h"

class CMyeq;

namespace tc {

// The panel's handlers over one window that holds its controls.
class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

  // What the gain edits read: empty or unknown text keeps the present value; "n..." (band)
  // and "m..." (gain) give the lowest step.
  float ReadGainEdit() const;
  float ReadOutputGainEdit() const;

private:
  void OnSpin(NMHDR* header, LRESULT* result);
  void Step(UINT_PTR spin, bool up);
  void OnRange(UINT id);
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

// The EQ window (template 356).
using CEqWindowDlg = plugin::CPanelWindowOf<CEqPanelDlg, CMyeq, IDD_TC_EQ_WINDOW>;

}  // namespace tc
