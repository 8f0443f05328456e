// The application's own answers: the engine's traces, the device host, the
// MIDI devices, the delay finder's dialog, the timed measurement's window and
// the screen.
#include "KaAppAnswers.h"

#include "KaApp.h"

#include <CTqeqHost.h>
#include <KaDoc.h>
#include <ka_trace.h>
#include <win32/gdi.h>
#include <win32/user.h>

namespace {
constexpr int kTimedLeqLog = 2, kTimedSpectrumLog = 3;

// A display trace by index (null outside the table or before it is allocated).
CKaTrace* Trace(CKaApp& app, int index) {
  return index >= 0 && index < static_cast<int>(std::size(app.m_pTraces)) ? app.m_pTraces[index] : nullptr;
}
}  // namespace

void CKaAppAnswers::SetDocumentTitle(const char* name) {
  if (m_app.m_pDoc) m_app.m_pDoc->SetTitle(name);
}

// The graph mask of a trace has bit 0 for the upper and bit 1 for the lower
// graph, as the magnitude predicate does.
BOOL CKaAppAnswers::IsTraceInMagnitudeGraph(int index) {
  CKaTrace* t = Trace(m_app, index);
  return t && (t->graphs & m_app.ShowsMagnitude()) != 0;
}

BOOL CKaAppAnswers::GetScreenMetrics(int& bitsPerPixel, int& width) {
  HDC screen = ::GetDC(nullptr);
  if (!screen) return FALSE;
  bitsPerPixel = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES);
  width = ::GetDeviceCaps(screen, HORZRES);
  ::ReleaseDC(nullptr, screen);
  return width > 0;
}

BOOL CKaAppAnswers::IsTraceUsable(int index) {
  CKaTrace* t = Trace(m_app, index);
  return t && t->flags != 0 && t->graphs != 0 && t->input != nullptr;
}

BOOL CKaAppAnswers::IsTraceFlaggedAndBound(int index) {
  CKaTrace* t = Trace(m_app, index);
  return t && t->flags != 0 && t->input != nullptr;
}

void CKaAppAnswers::ResolveMidiDevices() { m_app.ResolveMidiDevices(); }

void CKaAppAnswers::GetCurrentDeviceNames(CString& device, CString& channel) {
  m_app.eqHost->GetCurrentNames(device, channel);
}

BOOL CKaAppAnswers::IsDelayFinderRunning() { return m_app.m_pAutoDelayDlg != nullptr; }

BOOL CKaAppAnswers::IsTimedSpectrumLogPending() { return m_app.IsTimedActive(kTimedSpectrumLog); }
BOOL CKaAppAnswers::IsTimedLeqRunning() { return m_app.IsTimedRunning(kTimedLeqLog); }
