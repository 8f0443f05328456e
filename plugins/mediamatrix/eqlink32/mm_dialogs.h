// The MediaMatrix configuration dialog (the device's name, port, baud rate
// and its list of blocks, with discovery over the serial line), the dialog
// that adds or edits one block of the list, and the one that offers a block
// discovery found.
#pragma once

#include <afx/CDialog.h>
#include <afx/CListCtrl.h>
#include <afx/CString.h>
#include <plugins/eq_host.h>

#include <string>

class CMyeq;

namespace mm {

struct DeviceEntry;

class CConfigDlg : public CDialog {
public:
  CConfigDlg(CMyeq& device, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;

  CString m_name;        // the primary name (at most 19 characters)
  int m_port = 1;        // 1..4
  long m_baud = 38400;
  int m_nameNumber = 1;  // a new device is called "eqlink32" and the first free number from here
  EqDeviceHandle m_device = 0;

protected:
  void DoDataExchange(CDataExchange* dx) override;

private:
  // The list again from the device's entries, the last selected one selected; sized: columns fit their texts.
  void FillDeviceList(bool size);
  void UpdateButtons();
  int SelectedEntry() const;
  void EditEntry(int entry);
  void OnAdd() { EditEntry(-1); }
  void OnEdit();
  void OnRemove();
  void OnRemoveAll();
  void OnNameLeft();
  void OnDiscover();
  void OnListDoubleClick(NMHDR*, LRESULT* result);
  void OnListChange(NMHDR*, LRESULT* result);
  // The port of the checked radio button (4 when none of the first three) and the chosen baud rate.
  int ChosenPort() const;
  long ChosenBaud() const;
  void Say(const std::string& text, UINT flags = 48);
  bool NameInUse(const CString& name) const;
  DECLARE_MESSAGE_MAP()

  CMyeq& m_owner;
  CListCtrl m_list;
  int m_lastSelected = 0;
  bool m_running = false;
  bool m_stopped = false;
};

class CEditDeviceDlg : public CDialog {
public:
  // entry: the list index being edited, -1 for a new entry.
  CEditDeviceDlg(CMyeq& device, int entry, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;

private:
  void OnNameChange();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_owner;
  int m_entry;
  CString m_name, m_id, m_type;
};

class CDiscoveredDeviceDlg : public CDialog {
public:
  CDiscoveredDeviceDlg(CMyeq& device, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;

  CString m_name, m_type, m_id;
  bool m_stop = false;

protected:
  void DoDataExchange(CDataExchange* dx) override;

private:
  void OnStop();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_owner;
};

}  // namespace mm
