// What the timed-measurement dialogs ask of the program: the application's
// settings, run state and timed measurement, and the view's commands.
#include "KaApp.h"

#include <KaView.h>
#include <TimedHost.h>

namespace {

// Forwards the timed-measurement dialogs' requests to the application object or to the current
// view. The host keeps no state of its own, so what it answers is the state at the moment of the
// call.
CKaApp& App() { return *static_cast<CKaApp*>(AfxGetApp()); }

class TimedHost final : public ITimedHost {
public:
  KaSettings& Settings() override { return App(); }
  KaRunState& RunState() override { return App(); }
  // The range test runs first, so a number below 0 or from kBankSize up answers false without
  // touching the array. Only bank 0 is asked.
  bool RegisterHoldsTrace(int reg) override {
    return reg >= 0 && reg < CRefRegister::kBankSize && App().m_refRegisters[0][reg].HoldsTrace();
  }
  WeightingCurve* WeightingCurves() override { return App().m_pWeightingList; }
  WeightingCurve* RtaWeighting() override { return App().m_pRtaWeighting; }
  int TargetRegister() override { return App().m_targetRegister; }
  CString TimedComment() override { return App().m_timedComment; }
  void StartTimedMeasurement(const TimedStart& start) override { App().StartTimedMeasurement(start); }
  bool TimedMeasurementActive() override { return App().IsTimedActive(0) != 0; }
  void EndTimedWindow() override { App().EndTimedWindow(); }
  HWND ProgressWindow() override { return App().m_hTimedProgress; }
  void SetProgressWindow(HWND window) override { App().m_hTimedProgress = window; }
  bool LevelsCalibrated() override { return App().IsEngCalibrated() != 0; }
  int Message(const char* text, UINT type) override { return App().AppMessageBox(text, type); }
  int MessageId(UINT id, const char* insert) override { return App().AppMessageBoxFmt2(id, insert, ""); }
  CString ProgramString(UINT id) override { return CKaApp::ProgramString(id); }
  void ViewCommand(UINT id) override {
    // The send returns after the view has handled the command, so a dialog can rely on its effects
    // at once. With no view or no window the command is dropped.
    if (CKaView* view = CKaView::GetView(); view && view->GetSafeHwnd())
      ::SendMessageA(view->GetSafeHwnd(), WM_COMMAND, id, 0);
  }
};

}  // namespace

ITimedHost& CKaApp::TimedHost() {
  // The leading colons are needed because inside this member the plain name means the member
  // function itself.
  static ::TimedHost host;
  return host;
}
