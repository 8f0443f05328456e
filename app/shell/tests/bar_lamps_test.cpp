// The lamps of the frame's bars show the state of their commands in every
// mode: the update pass lights each one its command checks, puts out every
// other one, and repaints a lamp only when its state changed.
#include "MainFrameBarIds.h"
#include "running_program.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Every lamp of every bar, with the bar it is on.
std::vector<std::pair<int, UINT>> AllLamps() {
  std::vector<std::pair<int, UINT>> lamps;
  for (int bar = 0; bar < kBarCount; ++bar)
    for (int i = 0; i < kBarControls[bar].count; ++i)
      if (kBarControls[bar].controls[i].role == BarRole::Lamp) lamps.emplace_back(bar, kBarControls[bar].controls[i].id);
  return lamps;
}

class BarLamps : public RunningProgram {
protected:
  // The lamps lit after the update pass, as "bar:id".
  std::set<std::string> Lit() {
    frame->UpdateAllControls();
    std::set<std::string> lit;
    for (auto [bar, id] : AllLamps()) {
      CBarButton* lamp = frame->Control(bar, id);
      if (lamp && lamp->m_hWnd && lamp->m_on) lit.insert(std::to_string(bar) + ":" + std::to_string(id));
    }
    return lit;
  }
  static std::string Right(UINT id) { return std::to_string(kRightBar) + ":" + std::to_string(id); }
};

TEST_F(BarLamps, EachModeAndPaneLightsItsLampsAndNoOthers) {
  ASSERT_GE(AllLamps().size(), 20u);
  ASSERT_TRUE(app.m_bPiano);  // the note identification starts on
  struct Step {
    const char* name;
    std::vector<UINT> commands;  // sent to the frame in this order
    std::vector<UINT> lit;       // the right bar's lamps; every other lamp of every bar is dark
  };
  // The inputs' lamps 304 and 305 burn while the RTA pane shows the channels, 32867 while the notes are named.
  const std::vector<Step> steps = {
      {"spectrum at start", {}, {304, 305, 32867, 32869, 33017}},
      {"analyzer on", {CKaView::kCmdAnalyzerOnOff}, {304, 305, 32772, 32867, 32869, 33017}},
      {"spectrograph pane", {CKaView::kCmdGraph2}, {304, 305, 32772, 32867, 32869, 32870, 33017}},
      {"SPL history pane in its place", {CKaView::kCmdGraph3}, {304, 305, 32772, 32867, 32869, 32871, 33017}},
      {"RTA pane off", {CKaView::kCmdGraph1}, {32772, 32867, 32871, 33017}},
      {"RTA pane on, notes off, generator on", {CKaView::kCmdGraph1, CKaView::kCmdNoteId, CKaView::kCmdGenerate},
       {304, 305, 32772, 32869, 32871, 32991, 33017}},
      {"transfer", {CKaView::kCmdControlTransfer}, {306, 32772, 32805, 32869, 32991}},
      {"transfer with phase, coherence, swap",
       {CKaView::kCmdGraph2, CKaView::kCmdControlCoherence, CKaView::kCmdFlipInputs},
       {306, 32772, 32805, 32807, 32809, 32869, 32870, 32991}},
      {"magnitude pane off", {CKaView::kCmdGraph1}, {306, 32772, 32805, 32807, 32809, 32870, 32991}},
      {"coherence and swap off", {CKaView::kCmdGraph1, CKaView::kCmdControlCoherence, CKaView::kCmdFlipInputs},
       {306, 32772, 32805, 32869, 32870, 32991}},
      {"impulse", {CKaView::kCmdControlImpulse}, {306, 32772, 32804, 32991}},
      {"back to spectrum", {CKaView::kCmdControlRta}, {304, 305, 32772, 32869, 32871, 32991, 33017}},
  };
  for (const Step& step : steps) {
    for (UINT id : step.commands) Command(id);
    // The delay locator's recording in impulse mode ends ("Start" again) before the next step.
    for (int i = 0; i < 100 && BarText(kRightBar, 217) != "Start"; ++i) Pump(100);
    Pump(300);
    std::string got, want;
    for (const auto& s : Lit()) got += s + " ";
    std::set<std::string> expected;
    for (UINT id : step.lit) expected.insert(Right(id));
    for (const auto& s : expected) want += s + " ";
    EXPECT_EQ(got, want) << step.name << " (running " << app.m_bRunning << ", impulse " << app.m_bImpulse
                         << ", generating " << app.m_bGenerating << ")";
  }
  // An update pass that changes no lamp repaints none.
  CBarButton* rta = frame->Control(kRightBar, CKaView::kCmdControlRta);
  ASSERT_TRUE(rta && rta->m_on);
  Lit();
  ::ValidateRect(rta->m_hWnd, nullptr);
  Lit();
  EXPECT_FALSE(::GetUpdateRect(rta->m_hWnd, nullptr, FALSE));
}

}  // namespace
