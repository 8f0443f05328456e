/*
 * Runs the part of a configuration dialog that finds units on a serial port and takes one as the
 * device's unit. A click on a port's radio button or the discover button leads to OnDiscover,
 * which runs the caller's discovery and then refills the list from Units(). FillUnitList picks an
 * entry and TakeUnit copies its ID and channel count into the public members that ShowFields
 * displays. The show flags at opening are saved first, because taking a unit sets them to 1.
 */
#include "discovery_config_dlg.h"

#include <win32/controls.h>

#include "discovery_progress.h"

#include <string>
#include <utility>

namespace plugin {

CDiscoveryConfigDlg::CDiscoveryConfigDlg(const NamedConfigForm& form, SerialConfigActions actions,
                                         const DiscoveryForm& discovery, DiscoveryCalls calls, CWnd* parent)
    : CNamedConfigDlg(form, std::move(actions), parent), m_discovery(discovery), m_calls(std::move(calls)) {}

BOOL CDiscoveryConfigDlg::OnInitDialog() {
  CNamedConfigDlg::OnInitDialog();
  // This copy must come before FillUnitList: TakeUnit sets the show flags to 1, and the configured
  // unit gets its own flags back from here.
  std::copy(m_show, m_show + NamedConfigForm::kMaxChannels, m_savedShow);
  FillUnitList();
  // The radio buttons need consecutive ids, as port 3 checks firstComId + 2. A port outside 1 to 4
  // leaves them as they are.
  if (m_portNumber >= 1 && m_portNumber <= DiscoveryForm::kPorts)
    CheckRadioButton(m_discovery.firstComId, m_discovery.firstComId + DiscoveryForm::kPorts - 1,
                     m_discovery.firstComId + m_portNumber - 1);
  ::ShowWindow(::GetDlgItem(m_hWnd, m_discovery.progressId), SW_HIDE);
  ::ShowWindow(::GetDlgItem(m_hWnd, m_discovery.progressTextId), SW_HIDE);
  return TRUE;
}

BOOL CDiscoveryConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_choices.Hold(wParam, lParam)) return TRUE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == BN_CLICKED && id >= m_discovery.firstComId && id < m_discovery.firstComId + DiscoveryForm::kPorts) {
    m_portNumber = id - m_discovery.firstComId + 1;
    OnDiscover();
    return TRUE;
  }
  if (code == BN_CLICKED && id == m_discovery.discoverId) {
    OnDiscover();
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == m_discovery.unitListId) {
    OnUnitChosen();
    return TRUE;
  }
  return CNamedConfigDlg::OnCommand(wParam, lParam);
}

std::vector<FoundUnit> CDiscoveryConfigDlg::Units() const {
  if (m_portNumber < 1 || m_portNumber > DiscoveryForm::kPorts || !m_calls.unitsOn) return {};
  return m_calls.unitsOn(m_portNumber);
}

void CDiscoveryConfigDlg::FillUnitList() {
  HWND list = ::GetDlgItem(m_hWnd, m_discovery.unitListId);
  ::EnableWindow(list, TRUE);
  ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
  const std::vector<FoundUnit> units = Units();
  for (const FoundUnit& unit : units)
    ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(unit.unitId).c_str()));
  const int configured = m_calls.configuredUnit ? m_calls.configuredUnit() : 0;
  // The configured unit wins over the first in the list. It alone gets the saved show flags back,
  // which are those the dialog opened with.
  for (size_t i = 0; i < units.size(); ++i) {
    if (configured > 0 && units[i].unitId == configured) {
      TakeUnit(static_cast<int>(i), units[i]);
      std::copy(m_savedShow, m_savedShow + NamedConfigForm::kMaxChannels, m_show);
      return;
    }
  }
  if (!units.empty()) {
    TakeUnit(0, units[0]);
    return;
  }
  // With no unit on the port the ID is 0, and the form's channels are shown with the count set for
  // this case.
  m_unitId = 0;
  m_channelCount = m_discovery.channelsWithoutUnit;
  std::fill(m_show, m_show + std::min(Form().channels, NamedConfigForm::kMaxChannels), 1);
}

void CDiscoveryConfigDlg::TakeUnit(int index, const FoundUnit& unit) {
  ::SendDlgItemMessageA(m_hWnd, m_discovery.unitListId, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  m_unitId = unit.unitId;
  // With mostChannels 8, a unit reporting 12 channels counts as 8; with mostChannels 0 it stays
  // 12.
  m_channelCount = m_discovery.mostChannels > 0 ? std::clamp(unit.channels, 0, m_discovery.mostChannels) : unit.channels;
  std::fill(m_show, m_show + std::min(Form().channels, NamedConfigForm::kMaxChannels), 1);
}

void CDiscoveryConfigDlg::OnDiscover() {
  // The dialog answers while a discovery runs: a second one waits for the first to end.
  if (m_discovering) return;
  // Set before the call, since a discovery that dispatches messages can bring another click back
  // into this method.
  m_discovering = true;
  if (m_calls.discover) m_calls.discover(m_portNumber, m_hWnd);
  m_discovering = false;
  // Closed meanwhile (OK, Cancel): the dialog's values stay as the user left them.
  if (DiscoveryDialogClosed(m_hWnd)) return;
  FillUnitList();
  ShowFields();
}

void CDiscoveryConfigDlg::OnUnitChosen() {
  const LRESULT index = ::SendDlgItemMessageA(m_hWnd, m_discovery.unitListId, CB_GETCURSEL, 0, 0);
  // The list's index serves as the index into Units(), so the entries must stand in the order
  // FillUnitList added them. No selection gives -1 and changes nothing.
  const std::vector<FoundUnit> units = Units();
  if (index < 0 || static_cast<size_t>(index) >= units.size()) return;
  TakeUnit(static_cast<int>(index), units[static_cast<size_t>(index)]);
  ShowFields();
}

}  // namespace plugin
