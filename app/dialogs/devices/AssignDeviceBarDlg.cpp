/*
 * Edits the device-bar button table through three linked combo boxes: button, device and channel.
 * A change runs downwards: OnButtonChanged loads a button's device, OnDeviceChanged refills the
 * channels, and OnChannelChanged sets the label. The handlers are also called directly, since
 * CB_SETCURSEL sends no CBN_SELCHANGE. Before another button is loaded, StoreButton writes the
 * screen's choices into the one in m_button. Device entries carry pointers to the host's records,
 * while switchers and "< None >" carry 0, and that difference decides how a choice is treated.
 */
#include "AssignDeviceBarDlg.h"

#include <CSwitchHost.h>
#include <CTqeqHost.h>
#include <DeviceBarButton.h>
#include <host_services.h>
#include <SwitcherDevice.h>
#include <afx/MessageMap.h>
#include <win32/controls.h>

#include <cstdio>

namespace {

CString ComboText(HWND combo, LRESULT item) {
  const auto length = ::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
  if (length < 0) return CString();
  CString text;
  char* buffer = text.GetBuffer(static_cast<int>(length) + 1);
  ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(buffer));
  text.ReleaseBuffer();
  return text;
}

LRESULT AddItem(HWND combo, const char* text, LPARAM data) {
  const auto item = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  if (item >= 0) ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), data);
  return item;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAssignDeviceBarDlg, CDialog)
  ON_CBN_SELCHANGE(kButtonId, OnButtonChanged)
  ON_CBN_SELCHANGE(kDeviceId, OnDeviceChanged)
  ON_CBN_SELCHANGE(kChannelId, OnChannelChanged)
END_MESSAGE_MAP()

CAssignDeviceBarDlg::CAssignDeviceBarDlg(CTqeqHost& devices, CSwitchHost& switchers, CWnd* parent)
    : WithSettledChoices(IDD, parent), m_devices(devices), m_switchers(switchers), m_services(devices.Services()) {}

BOOL CAssignDeviceBarDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Opening the dialog switches a disabled device bar on, setting and visibility both.
  if (!m_services.GetDeviceBarSetting()) {
    m_services.SetDeviceBarSetting(1);
    m_services.SetDeviceBarVisible(1);
  }
  HWND buttons = ::GetDlgItem(m_hWnd, kButtonId);
  HWND devices = ::GetDlgItem(m_hWnd, kDeviceId);
  // Both are zero-based indexes among the shown buttons; with buttons 0 to 2 shown and only 0
  // named, firstShown is 0 and firstFree is 1.
  int firstFree = -1, firstShown = -1;
  for (int i = 0; i < kDeviceBarButtons; ++i) {
    if (!m_services.IsDeviceButtonShown(i)) continue;
    char number[4];
    std::snprintf(number, sizeof number, "%d", i + 1);
    AddItem(buttons, number, i);
    if (firstShown < 0) firstShown = i;
    if (firstFree < 0 && m_services.DeviceButtons()[i].name.IsEmpty()) firstFree = i;
  }
  const bool anyConfigured = !m_devices.m_devices.empty() || !m_switchers.m_switchers.empty();
  if (anyConfigured) {
    for (ExternalDevice& device : m_devices.m_devices)
      AddItem(devices, device.GetName(), reinterpret_cast<LPARAM>(&device));
    for (SwitcherDevice& switcher : m_switchers.m_switchers) AddItem(devices, switcher.name, 0);
    AddItem(devices, kNone, 0);
  } else {
    ::EnableWindow(devices, FALSE);
  }
  if (m_button < 0) m_button = firstFree >= 0 ? firstFree : firstShown;
  const auto count = ::SendMessageA(buttons, CB_GETCOUNT, 0, 0);
  // The entry is found by its data, as hidden buttons make positions differ from indexes: with
  // button 0 hidden, index 3 no longer sits at position 3.
  for (LRESULT item = 0; item < count; ++item)
    if (::SendMessageA(buttons, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == m_button)
      ::SendMessageA(buttons, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  OnButtonChanged();
  return TRUE;
}

void CAssignDeviceBarDlg::StoreButton(int index) {
  if (index < 0 || index >= kDeviceBarButtons) return;
  DeviceBarButton& button = m_services.DeviceButtons()[index];
  // Clearing first means the early returns below leave an unbound button, not a half-updated one.
  button.Clear();
  HWND devices = ::GetDlgItem(m_hWnd, kDeviceId);
  const auto item = ::SendMessageA(devices, CB_GETCURSEL, 0, 0);
  if (item < 0) return;
  const CString name = ComboText(devices, item);
  if (name == kNone) return;  // the button is cleared
  button.name = name;
  button.isExternalDevice = ::SendMessageA(devices, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) != 0;
  HWND channels = ::GetDlgItem(m_hWnd, kChannelId);
  const auto channel = ::SendMessageA(channels, CB_GETCURSEL, 0, 0);
  if (channel >= 0) button.channel = ComboText(channels, channel);
  CString label;
  GetDlgItemText(kLabelId, label);
  // An emptied label falls back to the channel, then to the device name.
  if (label.IsEmpty()) label = button.channel.IsEmpty() ? button.name : button.channel;
  button.label = label;
}

void CAssignDeviceBarDlg::OnButtonChanged() {
  // On the first call, from OnInitDialog, the device box does not yet show m_button's binding, so
  // storing then would clear the button.
  if (m_editing) StoreButton(m_button);
  m_editing = 1;
  HWND buttons = ::GetDlgItem(m_hWnd, kButtonId);
  const auto item = ::SendMessageA(buttons, CB_GETCURSEL, 0, 0);
  m_button = item < 0 ? -1 : static_cast<int>(::SendMessageA(buttons, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
  CString name;
  // The preset applies once and is emptied, so later buttons show their own device.
  if (!m_presetDevice.IsEmpty()) {
    name = m_presetDevice;
    m_presetDevice.Empty();
  } else if (m_button >= 0) {
    name = m_services.DeviceButtons()[m_button].name;
  }
  HWND devices = ::GetDlgItem(m_hWnd, kDeviceId);
  auto found = ::SendMessageA(devices, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(static_cast<const char*>(name)));
  // An unbound button, or a name no longer in the list, selects "< None >"; if the box is empty,
  // found stays negative and nothing is selected.
  if (name.IsEmpty() || found < 0)
    found = ::SendMessageA(devices, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kNone));
  ::SendMessageA(devices, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  OnDeviceChanged();
}

void CAssignDeviceBarDlg::OnDeviceChanged() {
  SetDlgItemText(kLabelId, "");
  HWND channels = ::GetDlgItem(m_hWnd, kChannelId);
  ::SendMessageA(channels, CB_RESETCONTENT, 0, 0);
  HWND devices = ::GetDlgItem(m_hWnd, kDeviceId);
  const auto item = ::SendMessageA(devices, CB_GETCURSEL, 0, 0);
  auto* device = item < 0 ? nullptr
                          : reinterpret_cast<ExternalDevice*>(::SendMessageA(devices, CB_GETITEMDATA,
                                                                             static_cast<WPARAM>(item), 0));
  bool channelList = false;
  // With two or more entries the active ones are offered as channels, except the kMinorDeviceWhole
  // entry; otherwise the device's own name becomes the label.
  if (device && device->count >= 2) {
    channelList = true;
    for (int i = 0; i < device->count; ++i) {
      const MinorDevice& entry = device->entries[i];
      if ((entry.flags & kMinorDeviceActive) && entry.id != kMinorDeviceWhole)
        ::SendMessageA(channels, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name));
    }
    ::SendMessageA(channels, CB_SETCURSEL, 0, 0);
  } else if (device) {
    SetDlgItemText(kLabelId, device->GetName());
  } else if (item >= 0) {
    const CString name = ComboText(devices, item);
    if (name != kNone) SetDlgItemText(kLabelId, name);
  }
  ::EnableWindow(channels, channelList);
  ::EnableWindow(::GetDlgItem(m_hWnd, kChannelLabelId), channelList);
  // Replaces the label with the first channel's name if one was selected; with an empty channel
  // box the label set above stays.
  OnChannelChanged();
}

void CAssignDeviceBarDlg::OnChannelChanged() {
  HWND channels = ::GetDlgItem(m_hWnd, kChannelId);
  const auto item = ::SendMessageA(channels, CB_GETCURSEL, 0, 0);
  if (item >= 0) SetDlgItemText(kLabelId, ComboText(channels, item));
}

void CAssignDeviceBarDlg::OnOK() {
  // Run for its first step, which stores the button on screen; a plain CDialog::OnOK would lose
  // that last edit.
  OnButtonChanged();
  m_services.ValidateDeviceButtons();
  CDialog::OnOK();
}

void CAssignDeviceBarDlg::OnCancel() {
  // Buttons stored while switching keep their new contents; only the choices on screen are
  // dropped.
  m_services.ValidateDeviceButtons();
  CDialog::OnCancel();
}
