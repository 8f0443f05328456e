// The configuration dialog of the matrix: the name the host lists it by, its
// unit ID, and the names of the 32 channels with the flags that show them in
// the host's drop-down list, on four tabs of eight. The device object fills
// the members and reads them after OK.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <afx/CTabCtrl.h>
#include <plugins/eq_device.h>

#include <memory>

#include "richmond_model.h"

class CMyeq;

namespace richmond {

class CConfigDlg;

// One tab: eight channels' show flags and names.
class CConfigPage : public CDialog {
public:
  CConfigPage(CConfigDlg& owner, int first);
  BOOL OnInitDialog() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override {}
  void OnCancel() override {}

private:
  CConfigDlg& m_owner;
  int m_first;  // channel (minor device) of the first row
};

class CConfigDlg : public CDialog {
public:
  static constexpr int kPages = 4;
  static constexpr int kRows = 8;

  CConfigDlg(CMyeq& device, CWnd* parent);
  ~CConfigDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  EqDeviceHandle m_deviceRecord = 0;
  CString m_deviceName;
  int m_unitId = 1;
  CString m_names[kChannels];
  int m_shown[kChannels] = {};
  // Set when "System Control..." closed the dialog.
  bool m_openSystemControl = false;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  bool NameInUse(const std::string& name) const;
  void ShowPage(int index);
  bool Accept();
  void OnSystemControl();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
  CTabCtrl m_tabs;
  std::unique_ptr<CConfigPage> m_pages[kPages];
};

}  // namespace richmond
