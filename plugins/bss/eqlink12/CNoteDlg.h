// The crossover warning an FDS-336 or FDS-334 shows when it is opened, until
// its "Do not show this message again." box is ticked.
#pragma once

#include <afx/CDialog.h>

constexpr UINT IDD_CROSSOVER_NOTE = 136;
constexpr int IDC_NOTE_DONT_SHOW = 1028;

class CNoteDlg : public CDialog {
public:
  explicit CNoteDlg(CWnd* parent = nullptr) : CDialog(IDD_CROSSOVER_NOTE, parent) {}

  int m_dontShow = 0;

protected:
  void DoDataExchange(CDataExchange* dx) override;
};
