// External Device Information (dialog 403): the configured external devices
// with their types and configurations, the channels of the selected one with
// the system presets that use them; adds, configures and removes devices and
// opens the device-bar assignment.
#pragma once

#include <afx/CDialog.h>
#include <afx/CListCtrl.h>
#include <win32/controls.h>

class CHostServices;
class CSwitchHost;
class CTqeqHost;
class ExternalDevice;

class CDeviceInfoDlg : public CDialog {
public:
  enum {
    IDD = 403,
    kListId = 1466,
    kNamesId = 1478,
    kAddId = 1467,
    kEditId = 1468,
    kRemoveId = 1469,
    kRemoveAllId = 1396,
    kAssignId = 1603,
    kShowBarId = 1604,
  };
  // Icons of the rows: an ordinary device and the current device.
  enum { kIconDevice = 0, kIconCurrent = 1 };

  CDeviceInfoDlg(CTqeqHost& devices, CSwitchHost& switchers, CWnd* parent = nullptr);
  ~CDeviceInfoDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_addOnOpen = 0;  // run Add as soon as the dialog is open

protected:
  void OnAdd();
  void OnEdit();
  void OnRemove();
  void OnRemoveAll();
  void OnAssignToDeviceBar();
  void OnListChanged(NMHDR* header, LRESULT* result);
  void OnListDoubleClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  void FillList(bool fitColumns);
  void UpdateSelection();
  // The record of the one selected row, null unless exactly one row is selected.
  ExternalDevice* SelectedRow();
  // The plug-in's configuration dialog on the record; 1 when it was accepted.
  int ConfigureDevice(ExternalDevice* device);
  // Unlinks the record (with its device-bar buttons) from the host.
  void RemoveDevice(ExternalDevice* device);
  // The device bar shown or hidden by the application's setting.
  void ShowDeviceBarBySetting();

  CTqeqHost& m_host;
  CSwitchHost& m_switchers;
  CHostServices& m_services;
  CListCtrl m_list;
  HIMAGELIST m_icons = nullptr;
  int m_bDeviceBar = 0;
  ExternalDevice* m_pSelected = nullptr;
};
