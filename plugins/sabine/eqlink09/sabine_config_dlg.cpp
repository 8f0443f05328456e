#include "sabine_config_dlg.h"

#include <afx/MessageMap.h>
#include <config_names.h>
#include <win32/controls.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "CMyeq.h"
#include "sabine_dialog_ids.h"

namespace sabine {
namespace {
constexpr int kNameRounds = 1000;
}  // namespace

BEGIN_MESSAGE_MAP(CConfigDlg, plugin::CNamedConfigDlg)
  ON_COMMAND_RANGE(IDC_SABINE_COM1, IDC_SABINE_COM1 + 3, OnPortRadio)
  ON_BN_CLICKED(IDC_SABINE_DISCOVER, OnDiscover)
  ON_CBN_SELCHANGE(IDC_SABINE_UNIT_LIST, OnUnitChosen)
END_MESSAGE_MAP()

CConfigDlg::CConfigDlg(CMyeq& device, CWnd* parent)
    : CNamedConfigDlg({.templateId = IDD_SABINE_CONFIG,
                       .longName = kIdentity.longName,
                       .deviceNameId = IDC_SABINE_DEVICE_NAME,
                       .systemControlId = IDC_SABINE_SYSTEM_CONTROL,
                       .firstShowId = IDC_SABINE_SHOW_A,
                       .firstNameId = IDC_SABINE_NAME_A,
                       .channels = kChannels},
                      plugin::ConfigActionsOf(device), parent),
      m_device(device) {}

BOOL CConfigDlg::OnInitDialog() {
  CNamedConfigDlg::OnInitDialog();
  std::copy(m_show, m_show + kChannels, m_savedShow);
  FillUnitList();
  if (m_portNumber >= 1 && m_portNumber <= kPorts)
    CheckRadioButton(IDC_SABINE_COM1, IDC_SABINE_COM1 + kPorts - 1, IDC_SABINE_COM1 + m_portNumber - 1);
  if (m_deviceName.IsEmpty()) {
    // A device being added: both channels shown, the first free default name.
    std::fill(m_show, m_show + kChannels, 1);
    for (int n = m_deviceCount, round = 0; round < kNameRounds; ++n, ++round) {
      char name[32];
      std::snprintf(name, sizeof name, "GRAPHI-Q%d", n);
      m_deviceName = name;
      m_channelNames[0] = "Channel A";
      m_channelNames[1] = "Channel B";
      if (!NameInUse(name)) break;
    }
  }
  ::ShowWindow(::GetDlgItem(m_hWnd, IDC_SABINE_PROGRESS), SW_HIDE);
  ::ShowWindow(::GetDlgItem(m_hWnd, IDC_SABINE_PROGRESS_TEXT), SW_HIDE);
  UpdateData(FALSE);
  return TRUE;
}

void CConfigDlg::FillUnitList() {
  HWND list = ::GetDlgItem(m_hWnd, IDC_SABINE_UNIT_LIST);
  ::EnableWindow(list, TRUE);
  ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
  if (m_portNumber < 1 || m_portNumber > kPorts) return;
  const std::vector<DiscoveredUnit>& units = m_device.UnitsOn(m_portNumber);
  for (const DiscoveredUnit& unit : units)
    ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(unit.unitId).c_str()));
  if (units.empty()) {
    m_unitId = 0;
    m_channelCount = 1;
    std::fill(m_show, m_show + kChannels, 1);
    return;
  }
  for (size_t i = 0; i < units.size(); ++i) {
    if (m_device.UnitId() > 0 && units[i].unitId == m_device.UnitId()) {
      TakeUnit(static_cast<int>(i));
      std::copy(m_savedShow, m_savedShow + kChannels, m_show);
      return;
    }
  }
  TakeUnit(0);
}

void CConfigDlg::TakeUnit(int index) {
  const DiscoveredUnit& unit = m_device.UnitsOn(m_portNumber)[index];
  ::SendDlgItemMessageA(m_hWnd, IDC_SABINE_UNIT_LIST, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  m_unitId = unit.unitId;
  m_channelCount = unit.channels;
  std::fill(m_show, m_show + kChannels, 1);
}

void CConfigDlg::OnPortRadio(UINT id) {
  m_portNumber = static_cast<int>(id - IDC_SABINE_COM1) + 1;
  OnDiscover();
}

void CConfigDlg::OnDiscover() {
  m_device.Discover(m_portNumber, m_hWnd);
  FillUnitList();
  UpdateData(FALSE);
}

void CConfigDlg::OnUnitChosen() {
  const LRESULT index = ::SendDlgItemMessageA(m_hWnd, IDC_SABINE_UNIT_LIST, CB_GETCURSEL, 0, 0);
  if (m_portNumber < 1 || m_portNumber > kPorts) return;
  if (index < 0 || static_cast<size_t>(index) >= m_device.UnitsOn(m_portNumber).size()) return;
  TakeUnit(static_cast<int>(index));
  UpdateData(FALSE);
}

}  // namespace sabine
