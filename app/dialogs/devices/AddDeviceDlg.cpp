/*
 * Fills a combo box with the long names of the host's device types and returns the chosen type in
 * m_pType. The entries carry pointers into the host's m_types, so that collection must stay
 * unchanged while the dialog is open. OnInitDialog preselects the host's current type, and OnOK
 * reads the pointer back.
 */
#include "AddDeviceDlg.h"

#include <CTqeqHost.h>
#include <win32/controls.h>

#include <cstring>

namespace {
constexpr int kLongNameSize = 256;

bool LongNameOf(const DeviceType* type, char (&name)[kLongNameSize]) {
  name[0] = '\0';
  if (!type || !type->device || FAILED(type->device->GetLongName(name, kLongNameSize))) return false;
  name[kLongNameSize - 1] = '\0';
  return true;
}
}  // namespace

BOOL CAddDeviceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  HWND combo = ::GetDlgItem(m_hWnd, kTypeId);
  for (DeviceType& type : m_host.m_types) {
    char name[kLongNameSize];
    // A type without a device, or whose GetLongName fails, is left out, so combo positions need
    // not match m_types.
    if (!LongNameOf(&type, name)) continue;
    const auto item = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    if (item >= 0) ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&type));
  }
  if (!m_host.m_pCurrentType) {
    ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
  } else {
    char current[kLongNameSize];
    if (LongNameOf(m_host.m_pCurrentType, current)) {
      // Looked up by name because skipped types shift the positions; without a match nothing is
      // preselected.
      const auto item = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current));
      if (item >= 0) ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    }
  }
  return TRUE;
}

void CAddDeviceDlg::OnOK() {
  HWND combo = ::GetDlgItem(m_hWnd, kTypeId);
  const auto item = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (item < 0) return;  // nothing chosen: the dialog stays
  m_pType = reinterpret_cast<DeviceType*>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
  if (!m_pType) return;
  CDialog::OnOK();
}
