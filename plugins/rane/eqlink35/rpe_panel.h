// The EQ panel of the RPE 228: the selected band or cut, the input and
// output levels, bypass, mute and the two cuts of the current channel. One
// handler object serves the host's dialog bar or the EQ window.
#pragma once

#include <panel_window.h>
#include <unit_eq_panel.h>

class CMyeq;

namespace rpe {

class CEqPanelDlg : public uniteq::CPanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  // An input or output level field: its text applied to the level.
  void ApplyLevel(int edit, int level);
  void OnBypass();
  void OnMute();
  void OnLowCut();
  void OnHighCut();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

class CEqWindowDlg : public plugin::CPanelWindowDlg<CEqPanelDlg, CMyeq> {
public:
  explicit CEqWindowDlg(CMyeq& device);
};

}  // namespace rpe
