// The Recall Memory and Store Memory dialogs of the Sabine plug-in: a memory
// number (0 to 66 without 1 for recalling, 2 to 66 for storing) with the name
// the unit reported for it, and the buttons that recall or store on the unit
// or in an EQ program file.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

class CMyeq;

namespace sabine {

class CMemoryNumberDlg : public CDialog {
public:
  int m_number = 0;
  CString m_name;

protected:
  // Numbers first..66 are taken from the edit; the spinner skips skipped (-1: none).
  CMemoryNumberDlg(UINT templateId, CMyeq& device, int first, int skipped);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Enter does nothing: only the buttons and Close end the dialog.
  void OnOK() override {}
  void OnChangeNumber();
  void OnSpin(NMHDR* header, LRESULT* result);
  // The shared number and its memory's name shown.
  void ShowNumber();

  CMyeq& m_device;
  const int m_first;
  const int m_skipped;
  int m_numberChanges = 0;
};

class CRecallMemoryDlg : public CMemoryNumberDlg {
public:
  explicit CRecallMemoryDlg(CMyeq& device);

private:
  void OnRecallFromDevice();
  void OnRecallFromDisk();
  DECLARE_MESSAGE_MAP()
};

class CStoreMemoryDlg : public CMemoryNumberDlg {
public:
  explicit CStoreMemoryDlg(CMyeq& device);

private:
  void OnStoreOnDevice();
  void OnStoreOnDisk();
  DECLARE_MESSAGE_MAP()
};

}  // namespace sabine
