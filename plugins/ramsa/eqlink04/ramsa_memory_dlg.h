// The Recall Memory and Store Memory dialogs of the RAMSA plug-in: a memory
// number 1 to 16, shared by both through the device object, and the buttons
// that recall or store on the unit or in an EQ program file.
#pragma once

#include <CMemoryNumberDlg.h>

class CMyeq;

namespace ramsa {

class CRamsaMemoryDlg : public plugin::CMemoryNumberDlg {
protected:
  CRamsaMemoryDlg(UINT templateId, CMyeq& device, CWnd* parent);
  void DoDataExchange(CDataExchange* dx) override;
  int StoredNumber() const override;
  void StoreNumber(int number) override;
  void Tell(const std::string& text) override;

  CMyeq& m_device;
};

class CRecallMemoryDlg : public CRamsaMemoryDlg {
public:
  CRecallMemoryDlg(CMyeq& device, CWnd* parent);

private:
  void OnRecallFromDevice();
  void OnRecallFromDisk();
  DECLARE_MESSAGE_MAP()
};

class CStoreMemoryDlg : public CRamsaMemoryDlg {
public:
  CStoreMemoryDlg(CMyeq& device, CWnd* parent);

private:
  void OnStoreOnDevice();
  void OnStoreOnDisk();
  DECLARE_MESSAGE_MAP()
};

}  // namespace ramsa
