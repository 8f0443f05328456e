// The MediaMatrix EQ panel: the controls of the host's dialog bar (template
// 353) and of the plug-in's EQ window (template 408), handled by the same
// code. Neither keeps a value of its own: each action changes the device's
// model and sends it, and the panel is filled again from the model.
#pragma once

#include <afx/CCmdUI.h>
#include <panel_commands.h>
#include <panel_window.h>

#include <string>

#include "mm_dialog_ids.h"

class CMyeq;

namespace mm {

class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnSwitch(UINT id);
  // The host redraws the filters and the title.
  void Status(DWORD setTitle);
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

using CEqWindowDlg = plugin::CPanelWindowOf<CEqPanelDlg, CMyeq, IDD_MM_EQ_WINDOW>;

// The gain edit's text in dB: empty keeps current, "inf" anywhere the bottom of the range.
float ReadGainText(const char* text, float current);
// The level edit's text: empty or a word keeps current, n or N the lowest level.
float ReadLevelText(const char* text, float current);

}  // namespace mm
