// The dbx EQ panel: the controls of the host's dialog bar (template 353) and
// of the plug-in's EQ window (template 367, the same controls without the
// device list). They keep no values: each handler edits the device model's
// channel objects, and both forms are filled again from the model.
#pragma once

#include <panel_commands.h>
#include <panel_window.h>
#include <afx/CCmdUI.h>

#include <string>

#include "dbx_dialog_ids.h"

class CMyeq;

namespace dbx {

// What the edit fields read: the bandwidth to two decimals; the gain to
// three, the filter's own gain for an empty text and 0 for no number.
float ReadPanelBandwidth(const std::string& text);
float ReadPanelGain(const std::string& text, float current);

class CEqPanelDlg : public plugin::PanelCommands {
public:
  // bar: the dialog bar's form (refreshed through SetDialogBar); else the EQ window's.
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  void OnSpin(UINT id, NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

// The EQ window (template 367).
using CEqWindowDlg = plugin::CPanelWindowOf<CEqPanelDlg, CMyeq, IDD_DBX_EQ_WINDOW>;

}  // namespace dbx
