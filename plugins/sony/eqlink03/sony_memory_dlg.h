// The Recall Memory and Store Memory dialogs of the Sony plug-in: a memory
// number 1 to 50 (2 to 50 for storing) with the name, recall lock and
// protection the unit reported for it, and the buttons that recall or store
// on the unit or in an EQ program file.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <CMemoryNumberDlg.h>

class CMyeq;

namespace sony {

// What both dialogs share: the framework's number edit over the unit's 50
// memories, and the entry shown for the number.
class CMemoryNumberDlg : public plugin::CMemoryNumberDlg {
public:
  CString m_name;

protected:
  CMemoryNumberDlg(UINT templateId, CMyeq& device, int firstMemory, CWnd* parent);
  int StoredNumber() const override;
  void StoreNumber(int number) override;
  void Tell(const std::string& text) override;
  void Opening() override;

  CMyeq& m_device;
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
