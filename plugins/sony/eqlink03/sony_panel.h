// The Sony EQ panel: the controls of the host's dialog bar (template 353)
// and of the plug-in's EQ window (template 367, the same controls without
// the device list). Neither keeps a value of its own: each action changes
// the device's model and both are filled again from it.
#pragma once

#include <panel_commands.h>
#include <panel_window.h>
#include <afx/CCmdUI.h>

#include <optional>
#include <string>

#include "sony_dialog_ids.h"

class CMyeq;

namespace sony {

// The panel's handlers over one window that holds its controls.
class CEqPanelDlg : public plugin::PanelCommands {
public:
  CEqPanelDlg(CMyeq& device, bool bar);

  // What the edits read ("0" when there is no window).
  std::optional<int> ReadFreqIndex(int handle) const;
  std::optional<int> ReadLevelIndex() const;
  float ReadBandwidthEdit() const;
  float ReadGainEdit() const;

private:
  CMyeq& m_device;
};

// The EQ window (template 367).
using CEqWindowDlg = plugin::CPanelWindowOf<CEqPanelDlg, CMyeq, IDD_SONY_EQ_WINDOW>;

}  // namespace sony
