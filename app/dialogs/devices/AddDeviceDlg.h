// Add External Device (dialog 404): the plug-in type of a new external
// device, chosen among the loaded device plug-ins by their long names.
#pragma once

#include <afx/CDialog.h>

class CTqeqHost;
struct DeviceType;

class CAddDeviceDlg : public CDialog {
public:
  enum { IDD = 404, kTypeId = 1472 };
  CAddDeviceDlg(CTqeqHost& host, CWnd* parent = nullptr) : CDialog(IDD, parent), m_host(host) {}

  BOOL OnInitDialog() override;
  void OnOK() override;

  DeviceType* m_pType = nullptr;  // the chosen type after OK

private:
  CTqeqHost& m_host;
};
