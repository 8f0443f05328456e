// The preset number dialog (413): which preset to load the settings from or
// store them into, chosen by number or by label.
#pragma once

#include <afx/CDialog.h>

class CPresetDlg : public CDialog {
public:
  enum { IDD = 413, kNumberId = 296, kSpinId = 1505, kLabelId = 1231 };
  explicit CPresetDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // Set before the dialog opens; the number (1..100) is read back on OK.
  int m_load = 1;
  int m_number = 1;

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnNumberChange();
  void OnLabelChange();
  void OnSpin(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  void SelectLabel();
  int m_filling = 0;
};
