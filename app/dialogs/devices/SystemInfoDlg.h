// System information (dialog 157): the driver name and version of the
// configured wave-in, wave-out, MIDI-in and MIDI-out devices.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <win32/types.h>

#include <KaAppServices.h>

class CSystemInfoDlg : public CDialog {
public:
  enum { IDD = 157, kFirstText = 289 };
  explicit CSystemInfoDlg(const MediaDeviceInUse (&devices)[kMediaDeviceSlots], CWnd* parent = nullptr);

  // The two texts of one device: "None" and nothing without a device, else
  // its name and "Version major.minor" from its driver version.
  static void Describe(int id, const char* name, DWORD driverVersion, CString& nameText, CString& versionText);

protected:
  BOOL OnInitDialog() override;

private:
  struct Line {
    int id;
    CString name;
    DWORD driverVersion;
  };
  Line m_devices[kMediaDeviceSlots];
};
