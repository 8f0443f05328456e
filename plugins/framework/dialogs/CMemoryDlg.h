// The program memory dialogs: Recall picks a device memory by number and
// recalls it or loads an EQ program file; Store names the current settings
// and stores them in a device memory or an EQ program file. Both show the
// name and state of the memory under the number as the user changes it.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

#include "dialog_device.h"

class CMemoryDlg : public CDialog {
public:
  static constexpr int kFirstMemory = 1;
  static constexpr int kLastMemory = 60;

  BOOL OnInitDialog() override;

  int m_number = 1;
  CString m_name;
  CString m_status;

protected:
  CMemoryDlg(UINT templateId, plugin::DialogDevice& device, bool store);
  void DoDataExchange(CDataExchange* dx) override;
  void OnNumberChange();
  void OnSpin(NMHDR* header, LRESULT* result);

  plugin::DialogDevice& m_device;
  bool m_store;
  int m_numberChanges = 0;  // the edit reports its own changes; each number is read once
};

class CRecallMemoryDlg : public CMemoryDlg {
public:
  explicit CRecallMemoryDlg(plugin::DialogDevice& device);

private:
  void OnRecallFromDevice();
  void OnRecallFromDisk();
  DECLARE_MESSAGE_MAP()
};

class CStoreMemoryDlg : public CMemoryDlg {
public:
  explicit CStoreMemoryDlg(plugin::DialogDevice& device);

private:
  void OnStoreOnDevice();
  void OnStoreOnDisk();
  DECLARE_MESSAGE_MAP()
};
