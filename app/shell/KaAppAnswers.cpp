// The application's own answers: the document's title, the device host, the
// MIDI devices, the delay finder's dialog, the timed measurement's window and
// the screen.
#include "KaAppAnswers.h"

#include "KaApp.h"

#include <CTqeqHost.h>
#include <KaDoc.h>
#include <win32/gdi.h>
#include <win32/user.h>

namespace {
constexpr int kTimedLeqLog = 2, kTimedSpectrumLog = 3;
}  // namespace

void CKaAppAnswers::SetDocumentTitle(const char* name) {
  if (m_app.m_pDoc) m_app.m_pDoc->SetTitle(name);
}

BOOL CKaAppAnswers::GetScreenMetrics(int& bitsPerPixel, int& width) {
  HDC screen = ::GetDC(nullptr);
  if (!screen) return FALSE;
  bitsPerPixel = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES);
  width = ::GetDeviceCaps(screen, HORZRES);
  ::ReleaseDC(nullptr, screen);
  return width > 0;
}

int CKaAppAnswers::ShowColorDepthWarning() { return m_app.RunColorDepthWarning(); }

void CKaAppAnswers::ResolveMidiDevices() { m_app.ResolveMidiDevices(); }

void CKaAppAnswers::GetCurrentDeviceNames(CString& device, CString& channel) {
  m_app.eqHost->GetCurrentNames(device, channel);
}

BOOL CKaAppAnswers::IsDelayFinderRunning() { return m_app.m_pAutoDelayDlg != nullptr; }

BOOL CKaAppAnswers::IsTimedSpectrumLogPending() { return m_app.IsTimedActive(kTimedSpectrumLog); }
BOOL CKaAppAnswers::IsTimedLeqRunning() { return m_app.IsTimedRunning(kTimedLeqLog); }
