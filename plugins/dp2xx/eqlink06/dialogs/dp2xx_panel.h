// The DP2xx EQ panel's handlers: the selected filter or edge (frequency,
// bandwidth, gain, kind or slope, "Out", flat), the current channel's gain,
// the eight channel mutes, and the buttons to memories, configuration and
// System Control. One object serves a window holding the panel's controls:
// the host's dialog bar (template 353) or the EQ window (template 361).
#pragma once

#include <panel_commands.h>
#include <panel_window.h>

#include "dp2xx_dialog_ids.h"

class CMyeq;

namespace dp2xx {

// The edits as the panel reads them: frequency and bandwidth rounded to three
// and four decimals; a filter gain of empty or unknown text keeps current,
// "n..." is the lowest gain; a channel gain of "mute" on a small unit type is
// the mute value (-500 dB), empty keeps current, else one decimal.
float ReadFreqEdit(const char* text);
float ReadBandwidthEdit(const char* text);
float ReadGainEdit(const char* text, float current);
float ReadOutputGainEdit(const char* text, float current, int unitType);

class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnKind();
  void Report(DWORD flag);
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

using CEqWindowDlg = plugin::CPanelWindowOf<CEqPanelDlg, CMyeq, IDD_DP2XX_WINDOW>;

}  // namespace dp2xx
