// The EQ panel of the equalizer: the selected filter's frequency,
// bandwidth and gain, the output gain of the access mode, peak fix, EQ in
// and out, and the buttons to flatten, to the program dialogs and to the
// configuration. One handler object serves a window that holds the panel's
// controls: the host's dialog bar (commands routed through
// IEqDevice::OnCmdMsg) or the free-floating EQ window.
#pragma once

#include <unit_eq_panel.h>
#include <panel_window.h>

class CMyeq;

namespace varicurve {

class CEqPanelDlg : public uniteq::CPanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  void OnEqIn();
  void OnEqOut();
  void OnPeakFix();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

class CEqWindowDlg : public plugin::CPanelWindowDlg<CEqPanelDlg, CMyeq> {
public:
  explicit CEqWindowDlg(CMyeq& device);
};

}  // namespace varicurve
