// The DFR11EQ's EQ panel: the controls of the host's dialog bar (template
// 130) and of the plug-in's EQ window (template 356), handled by the same
// code. Neither keeps a value of its own: each action changes the device's
// model and the panel is filled again from it.
#pragma once

#include <afx/CCmdUI.h>
#include <panel_commands.h>
#include <panel_window.h>

#include <string>

#include "dfr_dialog_ids.h"

class CMyeq;

namespace dfr {

class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnEdge(UINT id);
  // The filter's change reaches the host's plot and status.
  void FilterChanged();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

using CEqWindowDlg = plugin::CPanelWindowOf<CEqPanelDlg, CMyeq, IDD_DFR_EQ_WINDOW>;

// The bandwidth edit's text: a number, or the edge's type for "Shelf" and "Rolloff".
float ReadBandwidthText(const char* text, float current);

}  // namespace dfr
