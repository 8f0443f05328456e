// The DP2xx memory dialogs: Recall Memory (template 350) and Store Memory
// (351) over the unit's input and output memories, each showing the name and
// lock of the memory numbered, and the EQ program files on disk.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

class CMyeq;

namespace dp2xx {

class CMemoryDlg : public CDialog {
public:
  CMemoryDlg(CMyeq& device, bool store, CWnd* parent);
  BOOL OnInitDialog() override;

  CString status, name;
  int number = 0;
  bool inputBank = false;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override {}

private:
  // The name and status of the memory typed, read from the unit.
  void ShowInformation();
  int Count() const;
  bool NumberInRange();
  void RecallFromDevice();
  void StoreOnDevice();

  CMyeq& m_device;
  const bool m_store;
};

}  // namespace dp2xx
