// Secondary switchers: how up to two secondary switchers (rows A and B) feed
// the primary switcher of a system preset, each by one of its outputs into one
// of the primary's inputs. The caller sets the primary and the rows, and reads
// the rows back after OK.
#pragma once

#include <afx/CDialog.h>
#include <afx/SettledChoices.h>

class CSwitchHost;
class SwitcherDevice;

class CSwitcherRoutingDlg : public WithSettledChoices<CDialog> {
public:
  struct Row {
    SwitcherDevice* switcher = nullptr;  // none: the row feeds nothing
    int output = 0;                      // the secondary's output
    int input = 0;                       // the primary's input
  };

  CSwitcherRoutingDlg(CSwitchHost& host, CWnd* parent);

  BOOL OnInitDialog() override;

  // A setting is valid when every row's output and input exist and are available, and the two
  // rows share neither a primary input nor a secondary output. Indexes out of range wrap; a row
  // whose counts cannot be read is cleared.
  bool Validate(Row rows[2]) const;

  SwitcherDevice* m_pPrimary = nullptr;
  Row m_rows[2];

private:
  void Fill();
  void OnSwitcherChanged(int row);
  void OnSwitcherA() { OnSwitcherChanged(0); }
  void OnSwitcherB() { OnSwitcherChanged(1); }
  void OnSpin(UINT id, NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  CSwitchHost& m_host;
};
