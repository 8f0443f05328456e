// The Recall Memory and Store Memory dialogs of the DX8 plug-in: a memory
// number 1 to 16, shared by both through the device object, with the name
// the mixer reported for it, and the buttons that recall or store on the
// mixer or in an EQ program file.
#pragma once

#include <CMemoryNumberDlg.h>
#include <afx/CString.h>

class CMyeq;

namespace mackie {

class CMackieMemoryDlg : public plugin::CMemoryNumberDlg {
public:
  CString m_name;

protected:
  CMackieMemoryDlg(UINT templateId, CMyeq& device, CWnd* parent);
  void DoDataExchange(CDataExchange* dx) override;
  int StoredNumber() const override;
  void StoreNumber(int number) override;
  void Tell(const std::string& text) override;
  // The names are asked for again; the memory's name follows its number.
  void Opening() override;
  void ShowEntry() override;

  CMyeq& m_device;
};

class CRecallMemoryDlg : public CMackieMemoryDlg {
public:
  CRecallMemoryDlg(CMyeq& device, CWnd* parent);

private:
  void OnRecallFromDevice();
  void OnRecallFromDisk();
  DECLARE_MESSAGE_MAP()
};

class CStoreMemoryDlg : public CMackieMemoryDlg {
public:
  CStoreMemoryDlg(CMyeq& device, CWnd* parent);

private:
  void OnStoreOnDevice();
  void OnStoreOnDisk();
  DECLARE_MESSAGE_MAP()
};

}  // namespace mackie
