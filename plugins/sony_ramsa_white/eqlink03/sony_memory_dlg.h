// The Recall Memory and Store Memory dialogs of the Sony plug-in: a memory
// number 1 to 50 (2 to 50 for storing) with the name, recall lock and
// protection the unit reported for it, and the buttons that recall or store
// on the unit or in an EQ program file.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

class CMyeq;

namespace sony {

// What both dialogs share: the number edit with its spin, read into the
// member only while it is in range, and the entry shown for it.
class CMemoryNumberDlg : public CDialog {
public:
  int m_number = 0;
  CString m_name;

protected:
  CMemoryNumberDlg(UINT templateId, CMyeq& device, int firstMemory, CWnd* parent);
  BOOL OnInitDialog() override;
  // Enter does nothing: only the buttons and Close end the dialog.
  void OnOK() override {}
  void OnChangeNumber();
  void OnSpin(NMHDR* header, LRESULT* result);
  // The members of the entry under m_number, written into their controls.
  virtual void ShowEntry() = 0;
  // The number as the buttons act on it: false (with the range message) when it is outside the range.
  bool NumberInRange();

  CMyeq& m_device;
  const int m_firstMemory;
  int m_numberChanges = 0;
};

class CRecallMemoryDlg : public CMemoryNumberDlg {
public:
  CRecallMemoryDlg(CMyeq& device, CWnd* parent);
  CString m_recallLockText;
  CString m_protectText;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ShowEntry() override;

private:
  void OnRecallFromDevice();
  void OnRecallFromDisk();
  DECLARE_MESSAGE_MAP()
};

class CStoreMemoryDlg : public CMemoryNumberDlg {
public:
  CStoreMemoryDlg(CMyeq& device, CWnd* parent);
  int m_override = 0;
  int m_protect = 0;
  int m_recallLock = 0;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ShowEntry() override;

private:
  void OnOverride();
  void OnStoreOnDevice();
  void OnStoreOnDisk();
  DECLARE_MESSAGE_MAP()
};

}  // namespace sony
