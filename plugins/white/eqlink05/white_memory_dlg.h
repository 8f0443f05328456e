// The Recall Memory and Store Memory dialogs of the White plug-in: a memory
// number 1 to 15, shared by both through the device object, the name the
// unit holds for it (typed in upper case for storing), and the buttons that
// recall or store on the unit or in an EQ program file.
#pragma once

#include <CMemoryNumberDlg.h>
#include <afx/CString.h>

class CMyeq;

namespace white {

class CWhiteMemoryDlg : public plugin::CMemoryNumberDlg {
public:
  CString m_name;

protected:
  CWhiteMemoryDlg(UINT templateId, CMyeq& device, CWnd* parent);
  void DoDataExchange(CDataExchange* dx) override;
  int StoredNumber() const override;
  void StoreNumber(int number) override;
  void Tell(const std::string& text) override;
  // The name of the memory chosen replaces what the name field held.
  void ShowEntry() override;

  CMyeq& m_device;
};

class CRecallMemoryDlg : public CWhiteMemoryDlg {
public:
  CRecallMemoryDlg(CMyeq& device, CWnd* parent);

private:
  void OnRecallFromDevice();
  void OnRecallFromDisk();
  DECLARE_MESSAGE_MAP()
};

class CStoreMemoryDlg : public CWhiteMemoryDlg {
public:
  CStoreMemoryDlg(CMyeq& device, CWnd* parent);

private:
  void OnStoreOnDevice();
  void OnStoreOnDisk();
  DECLARE_MESSAGE_MAP()
};

}  // namespace white
