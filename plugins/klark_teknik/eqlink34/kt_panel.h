// The EQ panel of the graphic equalizer: the selected fader, edge or notch
// of the current channel, the notch Q, bypass, More EQ, the output gain and
// the link of the two channels. One handler object serves the host's dialog
// bar or the EQ window.
#pragma once

#include <unit_eq_panel.h>
#include <panel_window.h>

class CMyeq;

namespace kt {

class CEqPanelDlg : public uniteq::CPanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  void OnQChange();
  void OnBypass();
  void OnMoreEq();
  void OnLinked();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

class CEqWindowDlg : public plugin::CPanelWindowDlg<CEqPanelDlg, CMyeq> {
public:
  explicit CEqWindowDlg(CMyeq& device);
};

}  // namespace kt
