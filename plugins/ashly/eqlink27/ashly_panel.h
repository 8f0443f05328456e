// The equalizer's EQ panel: the selected element of the current EQ channel
// (frequency, bandwidth or shelf slope, gain, "Out"), the channel gain, the
// mute, the EQ switch and the buttons to flattening, memories, configuration
// and System Control. One handler object serves a window holding the panel's
// controls: the host's dialog bar (template 358, commands routed through
// IEqDevice::OnCmdMsg) or the free-floating EQ window (template 357).
#pragma once

#include <panel_commands.h>
#include <panel_window.h>

#include <string>

#include "ashly_dialog_ids.h"

class CMyeq;

namespace ashly {

// The channel gain typed in: empty keeps current, "-inf" in any case is off (kOff), else one decimal.
float ReadChannelGain(const char* text, float current);

class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  void OnChannelGainFocus() { BeginEdit(0); }
  void OnChannelGainLeft();
  void OnSpin(NMHDR* header, LRESULT* result);
  void Refresh();
  void Report(DWORD flag);
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

using CEqWindowDlg = plugin::CPanelWindowOf<CEqPanelDlg, CMyeq, IDD_ASHLY_WINDOW>;

}  // namespace ashly
