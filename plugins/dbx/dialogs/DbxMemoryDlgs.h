// The dbx program memory dialogs: user programs "U1", "U2" ... and, for
// recall, the factory programs after them ("F6" ...); the name of the memory
// under the number, recalled from or stored on the processor or a file.
#pragma once

#include <afx/CBitmapButton.h>
#include <afx/CDialog.h>
#include <afx/CString.h>
#include <win32/controls.h>

class CMyeq;

namespace dbx {

class CMemoryDlg : public CDialog {
public:
  BOOL OnInitDialog() override;

  // "U%d" below the number of user programs, else "F%d" (recall) or "U%d" (store).
  CString LabelOf(int index) const;

  int m_index = 0;
  CString m_label, m_name;

protected:
  CMemoryDlg(UINT templateId, CMyeq& device, bool store);
  void DoDataExchange(CDataExchange* dx) override;
  void OnSpin(NMHDR* header, LRESULT* result);
  // The index moved: label and name written.
  void ShowIndex();
  virtual CString NameAt(int index) const;

  CMyeq& m_device;
  bool m_store;
};

class CRecallMemoryDlg : public CMemoryDlg {
public:
  explicit CRecallMemoryDlg(CMyeq& device);

private:
  void OnRecallFromDevice();
  void OnRecallFromDisk();
  DECLARE_MESSAGE_MAP()
};

class CStoreMemoryDlg : public CMemoryDlg {
public:
  explicit CStoreMemoryDlg(CMyeq& device);
  BOOL OnInitDialog() override;

private:
  CString NameAt(int index) const override;
  void OnStoreOnDevice();
  void OnStoreOnDisk();
  DECLARE_MESSAGE_MAP()
};

// "Save Before Loading?": Yes (result 1061), No (3) or Cancel (2, the check box not read).
class CNoteDlg : public CDialog {
public:
  CNoteDlg();
  void DoDataExchange(CDataExchange* dx) override;

  int m_dontAsk = 0;
  int m_result = IDCANCEL;

private:
  void OnYes();
  void OnNo();
  DECLARE_MESSAGE_MAP()
};

// About: the logo, the library's version and the processor's long name.
class CAboutDlg : public CDialog {
public:
  explicit CAboutDlg(CMyeq& device);
  BOOL OnInitDialog() override;

private:
  CMyeq& m_device;
  CBitmapButton m_logo;
};

}  // namespace dbx
