// Switcher Device Information: the configured switchers with the system
// presets that use them; add, edit, remove, remove all, assign to the device
// bar and the device bar's visibility.
#pragma once

#include <afx/CDialog.h>
#include <afx/CListCtrl.h>

class CSwitchHost;
class SwitcherDevice;

class CSwitcherInfoDlg : public CDialog {
public:
  CSwitcherInfoDlg(CSwitchHost& host, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  // Refills the list (sorted by name); with fitting, each column as wide as its widest text.
  void FillList(bool fitColumns);
  void UpdateButtons();
  // The one selected switcher, or null.
  SwitcherDevice* Selected();
  void OnAdd();
  void OnEdit();
  void OnRemove();
  void OnRemoveAll();
  void OnAssign();
  void OnListChanged(NMHDR* header, LRESULT* result);
  void OnListDoubleClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  CSwitchHost& m_host;
  CListCtrl m_list;
  BOOL m_showBar = FALSE;
};
