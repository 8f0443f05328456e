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

// The edits the panel reads in a way of its own (the frequency and the filter
// gain are the framework's panel numbers): the bandwidth rounded to four
// decimals; a channel gain of "mute" on a small unit type is the mute value
// (-500 dB), empty keeps current, else one decimal.
float ReadBandwidthEdit(const char* text);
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
