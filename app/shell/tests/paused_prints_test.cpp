// Prints made while the analyzer is paused leave its screen as it was: the
// cursors, their read-out line and the top bar that shows it.
#include "program_dialogs.h"

#include <CBarButton.h>
#include <FrameBarIds.h>
#include <Graphs.h>
#include <Page1.h>
#include <PrintWindowDlg.h>
#include <afx/CPreviewView.h>
#include <afx/afxres_ids.h>
#include <katesting/ui_driver.h>
#include <tqchart.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using PausedPrints = ProgramWithDialogs;

constexpr uint64_t kHeld = 1000;  // each dialog stands this long over the mouse, past the graphs' mouse watch

// What the user sees of the cursors: where they stand, the read-out line, the
// view's pixels and those of the top bar's read-out.
struct CursorScreen {
  bool freeCursor = false;
  std::vector<double> freeX, lockedX;  // of each graph
  std::string readout;
  std::vector<COLORREF> view, bar;
};

CursorScreen Look(FrameTestApp& a) {
  CursorScreen s;
  katesting::PumpPending();
  a.m_pMainFrame->UpdateWindow();
  a.m_pView->UpdateWindow();
  s.freeCursor = a.m_bFreeCursor != 0;
  for (Graphs* g : {a.m_pView->GetGraph1(), a.m_pView->GetGraph2()}) {
    if (!g || !g->Desc()) continue;
    s.freeX.push_back(g->FreeX());
    s.lockedX.push_back(g->LockedX());
  }
  s.readout = a.m_pView->readoutLine;
  RECT r;
  ::GetClientRect(a.m_pView->m_hWnd, &r);
  s.view = katesting::WindowPixels(a.m_pView->m_hWnd, r);
  const HWND bar = a.m_pMainFrame->Control(kTopBar, bar_id::kCursorReadout)->m_hWnd;
  ::GetClientRect(bar, &r);
  s.bar = katesting::WindowPixels(bar, r);
  return s;
}

// A dialog of a print path: brought over the mouse (as a window manager may
// place it), held there a while, then answered with OK.
void HoldOverTheMouseThenOk(HWND dialog) {
  POINT mouse{};
  ::GetCursorPos(&mouse);
  RECT r{};
  ::GetWindowRect(dialog, &r);
  ::SetWindowPos(dialog, nullptr, mouse.x - (r.right - r.left) / 2, mouse.y - (r.bottom - r.top) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  katesting::PumpFor(kHeld);
  PressButton(dialog, IDOK);
}

}  // namespace

// Every print path leaves a paused analyzer's cursors and read-out as they
// were, its dialogs standing over the mouse on the graph a while: the free
// cursor and the locked one stand where they stood, the read-out line keeps
// their texts and the screen shows them as before, the top bar's read-out in
// the display's colours (the printing colours' locked-cursor black is the
// bar's own background). In the RTA and with the transfer function's two
// graphs, which a print draws on the screen in the printing colours first.
TEST_F(PausedPrints, EveryPrintPathLeavesTheCursorsAndTheirReadout) {
  Stop();
  app.emplace();
  StartProgram(*app, "gain_db=-6,eq_hz=1000,eq_db=6,eq_q=1.4,noise_db=-70");
  FrameTestApp& a = *app;
  const std::string folder = std::string(::testing::TempDir()) + "/ka-paused-prints-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  setenv("KA_PRINT_DIR", folder.c_str(), 1);
  ASSERT_NE(a.m_pPrintScheme->m_colors[15], a.m_pCurrentScheme->m_colors[15]) << "the locked cursor's colours differ";

  // A command whose dialogs are each held over the mouse, then answered with OK.
  const auto held = [&](UINT command) {
    ModalHandlers modals;
    modals.otherwise(HoldOverTheMouseThenOk);
    Command(command);
  };
  // The preview shown a while in the view's place.
  const auto preview = [&] {
    held(CKaView::kCmdFilePrintPreview);
    ASSERT_NE(dynamic_cast<CPreviewView*>(a.m_pMainFrame->GetActiveView()), nullptr);
    katesting::PumpFor(kHeld);
  };
  struct Path {
    const char* name;
    std::function<void()> print;
  };
  const std::vector<Path> paths = {
      {"Print", [&] {
         a.m_bShowCustom = 1;
         held(CKaView::kCmdFilePrint);
       }},
      {"the preview's Print", [&] {
         preview();
         held(AFX_ID_PREVIEW_PRINT);
       }},
      {"the preview closed", [&] {
         preview();
         Command(AFX_ID_PREVIEW_CLOSE);
       }},
      {"Print Window to the printer", [&] {
         ModalHandlers modals;
         modals.on(CPrintWindowDlg::IDD, [&](HWND dialog) {
           PressButton(dialog, CPrintWindowDlg::kToPrinter);  // in the printing colours
           HoldOverTheMouseThenOk(dialog);
         });
         Command(CKaView::kCmdPrintWindow);
       }},
      {"Print Window to a file", [&] {
         ModalHandlers modals;
         modals.on(CPrintWindowDlg::IDD, [&](HWND dialog) {
           PressButton(dialog, CPrintWindowDlg::kToFile);
           SetItemText(dialog, CPrintWindowDlg::kFileName, folder + "/window.bmp");
           HoldOverTheMouseThenOk(dialog);
         });
         Command(CKaView::kCmdPrintWindow);
       }},
  };

  Command(CKaView::kCmdGenerate);
  Command(CKaView::kCmdAnalyzerOnOff);
  for (const bool transfer : {false, true}) {
    SCOPED_TRACE(transfer ? "transfer function and phase" : "RTA");
    if (transfer) {
      Command(CKaView::kCmdControlTransfer);
      Command(CKaView::kCmdPhase);
      ASSERT_TRUE(a.ShowsPhase());
    }
    katesting::PumpFor(3000);
    // The mouse on the middle of the first graph's plot.
    Graphs* g = a.m_pView->GetGraph1();
    RECT plot{};
    ASSERT_TRUE(a.m_pView->plotRectInView(g, &plot));
    const int x = plot.left + (plot.right - plot.left) * 45 / 100, y = (plot.top + plot.bottom) / 2;
    for (int step : {-5, 0}) katesting::MoveMouse(a.m_pView->m_hWnd, x + step, y);
    ASSERT_TRUE(katesting::PumpForUntil([&] { return a.m_bFreeCursor; })) << "the free cursor under the mouse";
    Command(CKaView::kCmdFindPeak);
    ASSERT_TRUE(katesting::PumpForUntil([&] {
      const std::vector<double> locked = Look(a).lockedX;
      return std::count(locked.begin(), locked.end(), TQ_NO_DATA) < static_cast<long>(locked.size());
    })) << "the peak found";
    Command(CKaView::kCmdPause);
    ASSERT_TRUE(a.m_bPaused);
    const CursorScreen before = Look(a);
    ASSERT_TRUE(before.freeCursor);
    ASSERT_GE(std::count(before.readout.begin(), before.readout.end(), '\t'), 2) << before.readout;  // locked, free, difference

    for (const Path& path : paths) {
      SCOPED_TRACE(path.name);
      path.print();
      ASSERT_TRUE(katesting::PumpForUntil([&] { return a.m_pMainFrame->GetActiveView() == a.m_pView; }));
      katesting::PumpFor(kHeld);  // a fixed time: the graphs' mouse watch finds the mouse where it was
      const CursorScreen after = Look(a);
      EXPECT_TRUE(after.freeCursor);
      EXPECT_EQ(after.freeX, before.freeX);
      EXPECT_EQ(after.lockedX, before.lockedX);
      EXPECT_EQ(after.readout, before.readout);
      EXPECT_TRUE(after.view == before.view) << "the view's pixels changed";
      EXPECT_TRUE(after.bar == before.bar) << "the top bar's read-out changed";
    }
    Command(CKaView::kCmdPause);
    ASSERT_FALSE(a.m_bPaused);
  }
  unsetenv("KA_PRINT_DIR");
  std::filesystem::remove_all(folder);
}
