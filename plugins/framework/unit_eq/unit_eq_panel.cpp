/*
 * Turns the panel's control messages into calls on the device object and its host. The flatten
 * handlers change the device first and then call Refresh, which reports status to the host and
 * redraws the panels. Handlers that need the host do without that step when there is none.
 */
#include "unit_eq_panel.h"

#include <afx/MessageMap.h>
#include <win32/controls.h>

#include <cstdio>

#include "unit_eq_device.h"

namespace uniteq {

BEGIN_MESSAGE_MAP(CPanelCommands, plugin::PanelCommands)
  ON_CBN_SELCHANGE(kDeviceList, OnDeviceChange)
  ON_COMMAND(kFlat, OnFlat)
  ON_COMMAND(kAllFlat, OnAllFlat)
  ON_COMMAND(kShowInverted, OnShowInverted)
  ON_COMMAND(kRecall, OnRecall)
  ON_COMMAND(kStore, OnStore)
END_MESSAGE_MAP()

CPanelCommands::CPanelCommands(UnitEqDevice& owner, bool bar, int logoId)
    : PanelCommands(owner, bar, logoId, owner.LogoName()), m_owner(owner) {}

void CPanelCommands::Refresh() {
  RefreshOverEdit([this] {
    m_owner.ReportStatus(0);
    m_owner.RefreshPanels();
  });
}

void CPanelCommands::OnDeviceChange() {
  HWND combo = ::GetDlgItem(m_window, kDeviceList);
  const LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
  const LRESULT length = index < 0 ? -1 : ::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  // CB_GETLBTEXT takes no buffer size, so the length is checked first: 255 characters and the
  // closing zero just fill name. No selection gives -1 and ends here too.
  if (length < 0 || length > 255) return;
  char name[256] = "";
  ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
  if (IEqHost* host = m_owner.DialogHost()) host->SelectDevice(name);
}

void CPanelCommands::OnFlat() {
  // A negative handle means that no filter is selected.
  if (m_owner.Selected() < 0) return;
  m_owner.FlattenFilter(m_owner.Selected());
  Refresh();
}

void CPanelCommands::OnAllFlat() {
  m_owner.FlattenAll();
  // The selection is cleared in the device and in the host, so both agree that no filter is
  // selected.
  m_owner.Select(-1);
  if (IEqHost* host = m_owner.DialogHost()) host->SetSelectedFilter(static_cast<DWORD>(-1));
  Refresh();
}

void CPanelCommands::OnShowInverted() {
  if (IEqHost* host = m_owner.DialogHost()) {
    short mode = 0;
    host->GetEqCurveMode(&mode);
    // Mode 0 becomes 1, and any other mode goes back to 0.
    host->SetEqCurveMode(mode == 0 ? 1 : 0);
  }
  m_owner.RefreshPanels();
}

void CPanelCommands::OnRecall() { m_owner.DoRecallDialog(); }
void CPanelCommands::OnStore() { m_owner.DoStoreDialog(); }

void CPanelCommands::OnConfig() {
  if (IEqHost* host = m_owner.DialogHost()) host->ConfigureDevice(m_owner.Cookie());
}

}  // namespace uniteq
