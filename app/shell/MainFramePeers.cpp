// What the frame asks of the application object, the view, the document and
// the plug-in hosts, in one place.
#include "MainFrame.h"

#include "KaApp.h"
#include "MainFrameAppHosts.h"
#include "MainFrameHosts.h"

#include <Graphs.h>
#include <KaDoc.h>
#include <KaView.h>
#include <ViewState.h>
#include <ka_trace.h>
#include <spl_meter.h>
#include <tqlog.h>
#include <afx/CView.h>

namespace {
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }
}  // namespace

void CMainFrame::CloseHosts() {
  if (m_pHosts) m_pHosts->CloseHosts();
}

void CMainFrame::CreateDelayEqBars() {
  if (!m_pHosts) return;
  HINSTANCE saved = AfxGetResourceHandle();
  m_pHosts->CreatePanels(m_hWnd);
  AfxSetResourceHandle(saved);
}

void CMainFrame::ValidateDeviceButtons() {
  if (m_pHosts) m_pHosts->ValidateDeviceButtons();
}

void CMainFrame::ShowSwitcherPanel(SwitcherDevice* switcher) {
  if (m_pHosts) m_pHosts->ShowSwitcherPanel(switcher, GetSafeHwnd());
}

// The view's run mode and the stored cursor marker type at the end of start-up.
void CMainFrame::StartViewRunMode() {
  auto* view = dynamic_cast<CKaView*>(GetActiveView());
  CKaApp* app = App();
  if (!view || !app) return;
  view->newRunMode();
  view->setMarkerType(app->m_cursorType);
}

// The view marks the current system preset as changed.
void CMainFrame::MarkPresetModified() {
  if (CKaApp* app = App()) app->m_pPeers->MarkPresetModified();
}

// The locked cursor's time on the impulse (FALSE without one).
BOOL CMainFrame::LockedCursorTime(double* ms) const {
  auto* view = dynamic_cast<CKaView*>(GetActiveView());
  return view && view->lockedImpulseTime(ms) ? TRUE : FALSE;
}

// The Assign To Device Bar dialog on button index.
void CMainFrame::AssignDeviceButton(int index) {
  if (CKaApp* app = App()) app->m_pPeers->AssignToDeviceBar("", index);
}

// The view's graphs are placed below the top and device bars.
void CMainFrame::SetViewGraphOffset(int top) {
  auto* view = dynamic_cast<CKaView*>(GetActiveView());
  if (!view) return;
  for (Graphs* graph : {view->GetGraph1(), view->GetGraph2()})
    if (graph) graph->SetFrameOffset(top);
}

// The delay locator's recorder takes wave-in buffers in impulse mode.
void CMainFrame::PassToRecorder(HWAVEIN handle, WAVEHDR* header) {
  if (auto* doc = dynamic_cast<CKaDoc*>(GetActiveDocument())) doc->OnWimDone(handle, header);
}

BOOL CMainFrame::IsTimedMeasurementRunning() const {
  CKaApp* app = App();
  return app && app->IsTimedRunning(0);
}
void CMainFrame::CheckTimedMeasurements() {
  if (CKaApp* app = App()) app->CheckTimedMeasurements();
}

// The application's view, also while the print preview stands in its place:
// a timed measurement measures and logs on under the preview.
void CMainFrame::UpdateViewNow() {
  CKaApp* app = App();
  if (CKaView* view = app ? app->m_pView : nullptr) view->Update(0, nullptr);
}

// The alarms of the application's sound-level meter.
void CMainFrame::SplAlarms(bool* shortAlarm, bool* longAlarm) const {
  CKaApp* app = App();
  // Without an SPL calibration no alarm stands, also before the meter's next frame has cleared its own.
  const CSplMeter* meter = app && app->IsEngCalibrated() ? app->m_pSplMeter.get() : nullptr;
  *shortAlarm = meter && meter->ShortAlarm();
  *longAlarm = meter && meter->LongAlarm();
}

// The power-comparator ratio (group A over group B) of a channel's live trace.
BOOL CMainFrame::PowerRatio(int channel, double* ratio) const {
  CKaApp* app = App();
  const CKaTrace* trace = app && (channel == 0 || channel == 1) ? app->m_pTraces[channel] : nullptr;
  if (!trace || !trace->input) return FALSE;
  *ratio = trace->ratio;
  return TRUE;
}

void CMainFrame::StoreShownLevel(double level) {
  if (CKaApp* app = App()) app->m_lastShownLevel = level;
}

COLORREF CMainFrame::RefRegisterColor(int group, int reg) const {
  CKaApp* app = App();
  return app ? app->GetRefRegisterColor(group, reg) : 0;
}

int CMainFrame::CurrentRefRegister(int group) const {
  CKaApp* app = App();
  return app && group >= 0 && group < 5 ? app->m_refSelected[group] : 0;
}

BOOL CMainFrame::TransferInputsSwapped() const {
  CKaApp* app = App();
  return app && app->m_pPeers->IsFlipped();
}

BOOL CMainFrame::LastFrameBelowThreshold() const { return m_appPeers && m_appPeers->NoDataAboveThreshold(); }

// The live marker (threshold line) of the RTA or magnitude graph in the live colour.
void CMainFrame::ChangeLiveMarkerColor(COLORREF color) {
  if (auto* view = dynamic_cast<CKaView*>(GetActiveView())) view->setLiveMarkerColor(color);
}

// Reference comments go to the front of the current mode's list.
void CMainFrame::AddRefComment(LPCTSTR text) {
  if (CKaApp* app = App()) AddCommentToList(app->CurrentRefComments(), 100, text);
}
