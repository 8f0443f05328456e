// Timer 1 and the pump of the driver messages: the periodic tick of the
// plug-ins and the display, wave-in buffers with the turbo refresh, and MIDI
// input.
#include "MainFrame.h"

#include "KaApp.h"
#include "MainFrameHosts.h"

#include <afx/CDocument.h>
#include <mm_input.h>
#include <tqlog.h>

namespace {
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }
constexpr UINT_PTR kRefreshTimer = 1;
}  // namespace

void CMainFrame::SetRefreshTimer() {
  if (m_timerId != 0) ::KillTimer(m_hWnd, m_timerId);
  CKaApp* app = App();
  UINT period = app ? static_cast<UINT>(app->m_timer) : 250;
  m_timerId = ::SetTimer(m_hWnd, kRefreshTimer, period, nullptr);
}

void CMainFrame::OnTimer(UINT) { DoTimerTick(); }

BOOL CMainFrame::DisplayMayRefresh() const {
  CKaApp* app = App();
  if (!app || !app->m_bRunning || app->m_bPaused) return FALSE;
  return IsTimedMeasurementRunning() || (!app->m_bBusy && !m_bInMenu);
}

void CMainFrame::DoTimerTick() {
  CKaApp* app = App();
  if (!app) return;
  const WORD period = static_cast<WORD>(static_cast<UINT>(app->m_timer) & 0xFFFF);
  if (m_pHosts) {
    if (!app->m_bLinearTransfer && !app->m_bBusy) m_pHosts->TickDevice(period);
    m_pHosts->TickSwitchers(period);
    m_pHosts->NotifyWizard(period);
  }
  if (DisplayMayRefresh() && GetActiveDocument()) UpdateViewNow();
  CheckTimedMeasurements();
}

BOOL CMainFrame::RemoveTimerMessage() {
  MSG msg;
  return ::PeekMessageA(&msg, m_hWnd, WM_TIMER, WM_TIMER, PM_REMOVE);
}

BOOL CMainFrame::RemovePaintMessage() {
  MSG msg;
  return ::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);
}

int CMainFrame::IsAnythingWaiting() {
  DWORD status = ::GetQueueStatus(QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_HOTKEY);
  _log(128, "CMainFrame::IsAnythingWaiting(), qs=%x\n", static_cast<unsigned>(status));
  return status != 0 ? 1 : 0;
}

LRESULT CMainFrame::OnWIMDone(WPARAM wParam, LPARAM lParam) {
  _log(128, "CMainFrame::OnWIMDone, wParam %x lParam %lx\n", static_cast<unsigned>(wParam),
       static_cast<unsigned long>(lParam));
  CKaApp* app = App();
  if (!app) return 0;
  auto* handle = reinterpret_cast<HWAVEIN>(wParam);
  auto* header = reinterpret_cast<WAVEHDR*>(lParam);
  if (app->m_bImpulse) {
    if (GetActiveDocument()) PassToRecorder(handle, header);
    return 0;
  }
  if (auto* live = dynamic_cast<CMMInput*>(app->m_pInputs[0])) live->OnWimData(handle, header);

  // The live input took every completed buffer: the queued notices are spent.
  MSG msg;
  while (::PeekMessageA(&msg, m_hWnd, MM_WIM_DATA, MM_WIM_DATA, PM_REMOVE))
    _log(128, "CMainFrame::OnWimDone, PeekMessage MM_WIM_DATA %x\n", static_cast<unsigned>(msg.lParam));

  if (!app->m_bTurbo || IsAnythingWaiting() || !DisplayMayRefresh()) return 0;
  // Analysis slower than the input: a refresh that would leave the message
  // loop no time between two of them is dropped, so that timers, keys and
  // painting are still served; the next notice or tick refreshes again.
  const DWORD start = ::GetTickCount();
  if (m_turboCost != 0 && start - m_turboEnd < m_turboCost) return 0;
  if (RemoveTimerMessage())
    DoTimerTick();
  else
    UpdateViewNow();
  if (RemovePaintMessage()) UpdateWindow();
  m_turboEnd = ::GetTickCount();
  m_turboCost = m_turboEnd - start;
  return 0;
}

LRESULT CMainFrame::OnMimData(WPARAM, LPARAM lParam) {
  auto packed = static_cast<DWORD>(lParam);
  if (m_pHosts)
    m_pHosts->ProcessShort(static_cast<BYTE>(packed & 0xFF), static_cast<BYTE>((packed >> 8) & 0xFF),
                           static_cast<BYTE>((packed >> 16) & 0xFF));
  return 0;
}

LRESULT CMainFrame::OnMimLongData(WPARAM, LPARAM lParam) {
  if (m_pHosts) m_pHosts->ProcessExclusive(reinterpret_cast<MIDIHDR*>(lParam));
  return 0;
}

// The sound-level meter's notices, told once the frame that raised them is done.
LRESULT CMainFrame::OnSplNotice(WPARAM, LPARAM) {
  if (CKaApp* app = App()) app->m_splHost.TellKeptNotices();
  return 0;
}

void CMainFrame::EnterMenuLoop() { m_bInMenu = TRUE; }
void CMainFrame::ExitMenuLoop() { m_bInMenu = FALSE; }
void CMainFrame::OnEnterMenuLoop(BOOL) { EnterMenuLoop(); }
void CMainFrame::OnExitMenuLoop(BOOL) { ExitMenuLoop(); }
