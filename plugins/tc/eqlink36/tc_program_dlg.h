// The Recall Program and Store Program dialogs of the TC 1128: a program
// number 1..99 (the last one used is shown), recalled from or stored on
// the unit, or an EQ program file loaded or saved instead.
#pragma once

#include <afx/CDialog.h>

class CMyeq;

namespace tc {

class CProgramDlg : public CDialog {
public:
  BOOL OnInitDialog() override;
  BYTE m_program = 0;

protected:
  CProgramDlg(UINT templateId, CMyeq& device, CWnd* parent);
  void DoDataExchange(CDataExchange* dx) override;
  // Enter does not close the dialog: only its buttons and Cancel do.
  void OnOK() override {}
  // The number read and within 1..99 (said so otherwise).
  bool TakeNumber();
  CMyeq& m_device;
};

class CRecallMemoryDlg : public CProgramDlg {
public:
  CRecallMemoryDlg(CMyeq& device, CWnd* parent);

private:
  void OnRecallFromDevice();
  void OnRecallFromDisk();
  DECLARE_MESSAGE_MAP()
};

class CStoreMemoryDlg : public CProgramDlg {
public:
  CStoreMemoryDlg(CMyeq& device, CWnd* parent);

private:
  void OnStoreOnDevice();
  void OnStoreToDisk();
  DECLARE_MESSAGE_MAP()
};

}  // namespace tc
