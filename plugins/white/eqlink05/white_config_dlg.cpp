#include "white_config_dlg.h"

#include <afx/MessageMap.h>
#include <config_names.h>
#include <win32/controls.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CMyeq.h"
#include "white_dialog_ids.h"

namespace white {
namespace {
const char* const kDefaultNames[kChannels] = {"Input 1",  "Input 2",  "Output A", "Output B",
                                              "Output C", "Output D", "Output E", "Output F"};
}  // namespace

BEGIN_MESSAGE_MAP(CConfigDlg, plugin::CNamedConfigDlg)
  ON_COMMAND_RANGE(IDC_WHITE_COM1, IDC_WHITE_COM1 + kPorts - 1, OnPortRadio)
  ON_BN_CLICKED(IDC_WHITE_DISCOVER, OnDiscover)
  ON_CBN_SELCHANGE(IDC_WHITE_UNIT_LIST, OnUnitChosen)
END_MESSAGE_MAP()

CConfigDlg::CConfigDlg(CMyeq& device, CWnd* parent)
    : CNamedConfigDlg({.templateId = IDD_WHITE_CONFIG,
                       .longName = kIdentity.longName,
                       .deviceNameId = IDC_WHITE_DEVICE_NAME,
                       .systemControlId = IDC_WHITE_SYSTEM_CONTROL,
                       .firstShowId = IDC_WHITE_SHOW1,
                       .firstNameId = IDC_WHITE_NAME1,
                       .channels = kChannels},
                      plugin::ConfigActionsOf(device), parent),
      m_device(device) {}

std::vector<plugin::ConfigChannel> CConfigDlg::CheckedChannels() const {
  return plugin::ConfigChannels(m_channelNames, m_show, kInputs + std::clamp(m_channelCount, 0, kOutputs));
}

BOOL CConfigDlg::OnInitDialog() {
  CNamedConfigDlg::OnInitDialog();
  std::copy(m_show, m_show + kChannels, m_savedShow);
  FillUnitList();
  if (m_portNumber >= 1 && m_portNumber <= kPorts)
    CheckRadioButton(IDC_WHITE_COM1, IDC_WHITE_COM1 + kPorts - 1, IDC_WHITE_COM1 + m_portNumber - 1);
  if (m_deviceName.IsEmpty()) {
    // A device being added: every row shown, default names, the first free device name.
    std::fill(m_show, m_show + kChannels, 1);
    for (int r = 0; r < kChannels; ++r) m_channelNames[r] = kDefaultNames[r];
    m_deviceName = plugin::FreeDeviceName("eqlink05", m_nameNumber,
                                          [&](const std::string& name) { return NameInUse(name); })
                       .c_str();
  }
  ::ShowWindow(::GetDlgItem(m_hWnd, IDC_WHITE_PROGRESS), SW_HIDE);
  ::ShowWindow(::GetDlgItem(m_hWnd, IDC_WHITE_PROGRESS_TEXT), SW_HIDE);
  Show();
  return TRUE;
}

void CConfigDlg::Show() {
  UpdateData(FALSE);
  EnableChannelControls();
}

void CConfigDlg::FillUnitList() {
  HWND list = ::GetDlgItem(m_hWnd, IDC_WHITE_UNIT_LIST);
  ::EnableWindow(list, TRUE);
  ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
  const std::vector<DiscoveredUnit>& units = m_device.UnitsOn(m_portNumber);
  for (const DiscoveredUnit& unit : units)
    ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(unit.unitId).c_str()));
  for (size_t i = 0; i < units.size(); ++i) {
    if (m_device.UnitId() > 0 && units[i].unitId == m_device.UnitId()) {
      TakeUnit(static_cast<int>(i));
      std::copy(m_savedShow, m_savedShow + kChannels, m_show);
      return;
    }
  }
  if (!units.empty()) {
    TakeUnit(0);
    return;
  }
  m_unitId = 0;
  m_channelCount = kOutputs;
  std::fill(m_show, m_show + kChannels, 1);
}

void CConfigDlg::TakeUnit(int index) {
  const DiscoveredUnit& unit = m_device.UnitsOn(m_portNumber)[static_cast<size_t>(index)];
  ::SendDlgItemMessageA(m_hWnd, IDC_WHITE_UNIT_LIST, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  m_unitId = unit.unitId;
  m_channelCount = std::clamp(unit.channels, 0, kOutputs);
  std::fill(m_show, m_show + kChannels, 1);
}

void CConfigDlg::EnableChannelControls() {
  for (int i = 0; i < kOutputs; ++i) {
    const bool enable = i < m_channelCount;
    HWND check = ::GetDlgItem(m_hWnd, IDC_WHITE_SHOW1 + kInputs + i);
    HWND name = ::GetDlgItem(m_hWnd, IDC_WHITE_NAME1 + kInputs + i);
    if (check && (::IsWindowEnabled(check) != FALSE) != enable) {
      if (!enable && ::SendMessageA(check, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        ::SendMessageA(check, BM_SETCHECK, BST_UNCHECKED, 0);
        m_show[kInputs + i] = 0;
      }
      ::EnableWindow(check, enable);
    }
    if (name && (::IsWindowEnabled(name) != FALSE) != enable) {
      char text[32] = "";
      ::GetWindowTextA(name, text, sizeof text);
      if (!enable && std::strcmp(text, " ") != 0) {
        ::SetWindowTextA(name, " ");
        m_channelNames[kInputs + i] = " ";
      }
      ::EnableWindow(name, enable);
    }
  }
}

void CConfigDlg::OnPortRadio(UINT id) {
  m_portNumber = static_cast<int>(id - IDC_WHITE_COM1) + 1;
  OnDiscover();
}

void CConfigDlg::OnDiscover() {
  m_device.Discover(m_portNumber, m_hWnd);
  FillUnitList();
  Show();
}

void CConfigDlg::OnUnitChosen() {
  const LRESULT index = ::SendDlgItemMessageA(m_hWnd, IDC_WHITE_UNIT_LIST, CB_GETCURSEL, 0, 0);
  if (index < 0 || static_cast<size_t>(index) >= m_device.UnitsOn(m_portNumber).size()) return;
  TakeUnit(static_cast<int>(index));
  Show();
}

}  // namespace white
