// Reference registers in the running program: captures, slots, erase, hide
// all, E as the averaging register, shifts, subtract mode, saving, the
// information sheet, the ASCII export and the trace difference, all driven
// through the frame's commands and the dialogs as a user meets them.
#include "running_program.h"

#include <Graphs.h>
#include <MainFrameBarIds.h>
#include <NumberDlg.h>
#include <RefInfoSheet.h>
#include <RefTraceEditorDlg.h>
#include <TabRefDetails.h>
#include <TabRefInfo.h>
#include <WeightingCurvesDlg.h>
#include <afx/CPropertySheet.h>
#include <katesting/dialog_driver.h>
#include <ka_trace.h>
#include <ref_file.h>
#include <ref_file_writer.h>
#include <ref_group.h>
#include <ref_input.h>
#include <transfer_math.h>
#include <win32/controls.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ViewState.h"

namespace {

using katesting::ModalHandlers;

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ReferencesInProgram : public RunningProgram {
protected:
  void SetUp() override {
    RunningProgram::SetUp();
    // The references of an earlier run go: every test starts empty.
    view->eraseAllRefs(1);
    app.m_refGroup = -1;
    app.m_bRefeAverage = 0;
    app.m_bClearRefComment = 1;
    char tmpl[] = "/tmp/ka-refs-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override {
    view->eraseAllRefs(0);
    RunningProgram::TearDown();
    std::filesystem::remove_all(dir);
  }
  bool Enabled(UINT id) { return FrameEnablesCommand(frame, id); }
  CRefRegister& Reg(int bank, int group, int slot) { return app.m_refRegisters[bank][group * 4 + slot]; }
  // The graph draws a display slot (it has a data set).
  bool Drawn(int slot) { return view->GetGraph1() && view->GetGraph1()->TraceSet(slot) != 0; }
  // The reference information sheet when the modal window is the sheet, else null (a file dialog).
  static CPropertySheet* InfoSheet(HWND dialog) {
    char caption[128] = "";
    ::GetWindowTextA(dialog, caption, sizeof caption);
    if (std::string(caption) != "Reference Trace Information") return nullptr;
    return static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dialog));
  }
  std::string dir;
};

}  // namespace

// Showing A makes it active; Space captures the live spectrum into A1; the
// slot commands move to A2 (empty), capture there, and wrap back to A1; the
// erase asks about the current slot and only Yes erases it.
TEST_F(ReferencesInProgram, CapturesIntoSlotsMovesBetweenThemAndErases) {
  RunWithNoise(600);
  EXPECT_FALSE(Enabled(CKaView::kCmdCaptureRef));  // no active group yet
  Command(CKaView::kCmdRefA);
  EXPECT_EQ(app.m_refGroup, 0);
  ASSERT_TRUE(Enabled(CKaView::kCmdCaptureRef));
  Key(VK_SPACE);
  ASSERT_TRUE(Reg(0, 0, 0).HoldsTrace());
  EXPECT_EQ(Reg(0, 0, 0).trace.channelMode, 1);
  EXPECT_TRUE(Drawn(2));
  EXPECT_EQ(app.GetActiveRef(), 2);
  EXPECT_EQ(BarText(kBottomBar, bar_id::kRefLabel), "A1");
  EXPECT_EQ(BarText(kBottomBar, bar_id::kRefComment), "<No Comment>");

  // Shift+A: the next slot, empty, shows nothing.
  Command(32945);
  EXPECT_EQ(app.m_refSlots[0][0], 1);
  EXPECT_FALSE(Drawn(2));
  EXPECT_EQ(BarText(kBottomBar, bar_id::kRefLabel), "A2");
  EXPECT_EQ(BarText(kBottomBar, bar_id::kRefComment), "< No reference trace stored >");
  // Ctrl+Shift+B: B moves to its slot 2 and captures there, becoming active.
  Command(32978);
  EXPECT_EQ(app.m_refGroup, 1);
  EXPECT_TRUE(Reg(0, 1, 1).HoldsTrace());
  EXPECT_FALSE(Reg(0, 1, 0).HoldsTrace());
  // Ctrl+A: A is selected and its current slot (A2) captured.
  Command(32919);
  EXPECT_EQ(app.m_refGroup, 0);
  EXPECT_TRUE(Reg(0, 0, 1).HoldsTrace());
  for (int i = 0; i < 3; ++i) Command(32945);  // A3, A4, then A1 again
  EXPECT_EQ(app.m_refSlots[0][0], 0);
  EXPECT_TRUE(Drawn(2));

  // Ctrl+Del names the current slot; No keeps it, Yes frees it.
  app.answers = {IDNO};
  Command(CKaView::kCmdEraseRef);
  ASSERT_FALSE(app.shown.empty());
  EXPECT_EQ(app.shown.back(), "Erase Reference A1?");
  EXPECT_TRUE(Reg(0, 0, 0).HoldsTrace());
  app.answers = {IDYES};
  Command(CKaView::kCmdEraseRef);
  EXPECT_FALSE(Reg(0, 0, 0).HoldsTrace());
  EXPECT_TRUE(Reg(0, 0, 1).HoldsTrace());
  EXPECT_FALSE(Drawn(2));

  // Hiding the active group hands over to the most recent other shown one.
  Command(CKaView::kCmdRefA);
  EXPECT_EQ(app.m_refGroup, 1);
  Command(CKaView::kCmdRefA + 1);
  EXPECT_EQ(app.m_refGroup, -1);
  EXPECT_EQ(BarText(kBottomBar, bar_id::kRefComment), "< No reference register selected >");

  // Erase all: both banks, after the question.
  app.answers = {IDYES};
  Command(CKaView::kCmdEraseAllRefs);
  EXPECT_FALSE(Reg(0, 0, 1).HoldsTrace());
  EXPECT_FALSE(Reg(0, 1, 1).HoldsTrace());
}

// Hide all takes every reference off the graphs and blocks the commands that
// would change them; showing them again draws the same traces.
TEST_F(ReferencesInProgram, HideAllHidesAndShowsTheReferencesAgain) {
  RunWithNoise(600);
  Command(32919);  // select A and capture
  ASSERT_TRUE(Drawn(2));
  Command(CKaView::kCmdHideAllRefs);
  EXPECT_TRUE(ViewState().refsHidden);
  EXPECT_FALSE(Drawn(2));
  EXPECT_FALSE(Enabled(CKaView::kCmdCaptureRef));
  EXPECT_FALSE(Enabled(CKaView::kCmdRefA + 1));
  EXPECT_EQ(frame->Control(kBottomBar, CKaView::kCmdHideAllRefs)->m_on, 1);
  Command(CKaView::kCmdHideAllRefs);
  EXPECT_TRUE(Drawn(2));
  EXPECT_TRUE(Enabled(CKaView::kCmdCaptureRef));
}

// The analyzer started while Hide All is on leaves the references hidden.
TEST_F(ReferencesInProgram, StartingKeepsHiddenReferencesHidden) {
  RunWithNoise(600);
  Command(32919);  // select A and capture
  ASSERT_TRUE(Drawn(2));
  Command(CKaView::kCmdHideAllRefs);
  Command(CKaView::kCmdAnalyzerOnOff);
  ASSERT_FALSE(app.m_bRunning);
  Command(CKaView::kCmdAnalyzerOnOff);
  ASSERT_TRUE(app.m_bRunning);
  EXPECT_TRUE(ViewState().refsHidden);
  EXPECT_FALSE(Drawn(2));
}

// With E as the averaging register a capture into E averages the shown A..D
// (even with the analyzer stopped); fewer than two is refused with a message.
TEST_F(ReferencesInProgram, EAsAveragingRegisterAveragesTheShownReferences) {
  RunWithNoise(600);
  Command(32919);  // A
  Command(32921);  // C
  // Switching it on empties E and makes it the shown, active group.
  Command(CKaView::kCmdAveragingRegister);
  ASSERT_TRUE(app.m_bRefeAverage);
  ASSERT_EQ(app.m_refGroup, 4);
  Command(CKaView::kCmdAnalyzerOnOff);
  ASSERT_FALSE(app.m_bRunning);
  EXPECT_TRUE(Enabled(CKaView::kCmdCaptureRef));
  Command(CKaView::kCmdCaptureRef);
  const CRefRegister& e = Reg(0, 4, 0);
  ASSERT_TRUE(e.HoldsTrace());
  EXPECT_TRUE(e.trace.flags & kRefFlagAveraged);
  EXPECT_NEAR(e.magnitude[100], (Reg(0, 0, 0).magnitude[100] + Reg(0, 2, 0).magnitude[100]) / 2, 1e-6);

  Command(CKaView::kCmdRefA + 2);  // C hidden: only A is left
  ASSERT_EQ(app.m_refGroup, 4);
  app.shown.clear();
  Command(CKaView::kCmdCaptureRef);
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_EQ(app.shown[0], "There must be at least two visible reference traces to average.");
}

// The active reference's shift (Shift+Up/Down), the live shift of transfer
// mode with swapped inputs (Ctrl+Up) and the bar's value dialog.
TEST_F(ReferencesInProgram, ShiftsMoveTheActiveReferenceAndTheLiveTrace) {
  RunWithNoise(600);
  Command(32919);
  app.m_shiftIncrement = 2.0f;
  Command(CKaView::kCmdShiftRefUp);
  Command(CKaView::kCmdShiftRefUp);
  Command(CKaView::kCmdShiftRefDown);
  EXPECT_FLOAT_EQ(app.m_pTraces[2]->offset, 2.0f);
  EXPECT_FLOAT_EQ(Reg(0, 0, 0).trace.yOffset, 2.0f);
  EXPECT_FLOAT_EQ(app.RefInput(0)->GetOffset(), 2.0f);

  // The bar's value dialog sets the active reference's shift.
  {
    ModalHandlers modals;
    std::string caption;
    modals.on(CNumberDlg::IDD, [&](HWND dialog) {
      caption = katesting::WindowText(dialog);
      EXPECT_EQ(katesting::ItemText(dialog, CNumberDlg::kValueId), "2");
      katesting::SetItemText(dialog, CNumberDlg::kValueId, "-4.5");
      katesting::PressButton(dialog, IDOK);
    });
    Command(CKaView::kCmdShiftValue);
    EXPECT_EQ(caption, "dB +/-");
  }
  EXPECT_FLOAT_EQ(app.m_pTraces[2]->offset, -4.5f);
  Command(CKaView::kCmdShiftStepUp);
  EXPECT_FLOAT_EQ(app.m_pTraces[2]->offset, -2.5f);

  Command(CKaView::kCmdControlTransfer);
  ASSERT_TRUE(app.IsTransferMode());
  Pump(400);
  Command(CKaView::kCmdFlipInputs);
  ASSERT_TRUE(ViewState().flipTransferInputs);
  const float before = app.m_shiftT;
  Command(CKaView::kCmdShiftActiveUp);
  EXPECT_FLOAT_EQ(app.m_shiftT, before - 2.0f);
  EXPECT_FLOAT_EQ(app.m_pTraces[1]->offset, -(before - 2.0f));
  Command(CKaView::kCmdFlipInputs);
  app.m_shiftT = 0;
}

// Subtract mode refuses without an active captured reference and with
// another FFT size; on, the reference leaves the graphs and the magnitude
// title names it; off, it is drawn again.
TEST_F(ReferencesInProgram, SubtractModeNeedsAMatchingReferenceAndHidesIt) {
  RunWithNoise(200);
  Command(CKaView::kCmdControlTransfer);
  Pump(600);
  app.shown.clear();
  Command(CKaView::kCmdSubtract);
  EXPECT_EQ(app.shown, std::vector<std::string>{"Subtract mode requires an active reference trace."});
  Command(CKaView::kCmdRefA);
  Command(CKaView::kCmdSubtract);
  EXPECT_EQ(app.shown.back(), "Subtract mode requires a captured reference trace.");
  Command(CKaView::kCmdCaptureRef);
  ASSERT_TRUE(Reg(1, 0, 0).HoldsTrace());
  // The stored reference lies 6 dB above the loopback's flat response.
  for (double& v : Reg(1, 0, 0).magnitude) v += 6.0;
  frame->Bar(kBottomBar).SelectRefSlot(1236);
  ASSERT_TRUE(Drawn(2));
  Command(CKaView::kCmdSubtract);
  EXPECT_TRUE(ViewState().subtract);
  EXPECT_FALSE(Drawn(2));
  Pump(600);
  // The loopback's flat 0 dB transfer function has the reference taken off.
  const CKaTrace* live = app.m_pTraces[1];
  EXPECT_NEAR(live->y[live->numPoints / 2], -6.0, 1.0);
  EXPECT_FALSE(Enabled(CKaView::kCmdCaptureRef));
  EXPECT_NE(view->GetGraph1()->XTitleText().find("[SUB A1]"), std::string::npos);
  Command(CKaView::kCmdSubtract);
  EXPECT_FALSE(ViewState().subtract);
  EXPECT_TRUE(Drawn(2));

  // A reference of another FFT size is refused.
  app.RefInput(0)->setFFT(48000, 1024, 0);
  app.shown.clear();
  Command(CKaView::kCmdSubtract);
  EXPECT_EQ(app.shown, std::vector<std::string>{"Current FFT size does not match active reference FFT size."});
  EXPECT_FALSE(ViewState().subtract);
}

// The active reference the bar shows is the one a group file keeps, also after subtract mode was switched on
// and off (the reference hidden and drawn again) and a live input was put in front; loading the file makes it
// the bar's active reference again, in the mode the program is in.
TEST_F(ReferencesInProgram, TheBarsActiveReferenceIsKeptInTheGroupFileAndComesBack) {
  RunWithNoise(200);
  Command(CKaView::kCmdControlTransfer);
  Pump(600);
  Command(CKaView::kCmdSelectCaptureA);  // Ctrl+A: A1 captured and active
  ASSERT_TRUE(Reg(1, 0, 0).HoldsTrace());
  Command(CKaView::kCmdSubtract);
  ASSERT_TRUE(ViewState().subtract);
  Pump(200);
  Command(CKaView::kCmdSubtract);
  ASSERT_FALSE(ViewState().subtract);
  view->activateInput(0);  // the live trace in front, as a click on its button puts it
  Pump(200);
  ASSERT_EQ(app.m_refGroup, 0);
  CString label;
  app.GetRefRegisterLabel(label);
  ASSERT_EQ(std::string(label), "A1");
  const std::string path = dir + "/kept.rgp";
  ASSERT_EQ(app.saverefs(path.c_str(), "references from last exit"), 1);
  {
    RefGroupReader reader;
    ASSERT_EQ(reader.Open(path.c_str()), 1);
    EXPECT_EQ(reader.tables.active[1], 0);   // the transfer mode's: A
    EXPECT_EQ(reader.tables.active[0], -1);  // the spectrum mode's: none
  }
  // Another group active meanwhile; the file brings A back as the bar's, in transfer mode.
  app.m_refGroup = 1;
  app.loadrefs(path.c_str());
  EXPECT_EQ(app.m_refGroup, 0);
  EXPECT_EQ(app.m_otherActiveRef, -1);
  app.GetRefRegisterLabel(label);
  EXPECT_EQ(std::string(label), "A1");
  EXPECT_TRUE(Drawn(2));
  app.shown.clear();
  Command(CKaView::kCmdSubtract);  // M works on it at once
  EXPECT_TRUE(app.shown.empty()) << app.shown.front();
  EXPECT_TRUE(ViewState().subtract);
  Command(CKaView::kCmdSubtract);

  // A configuration loaded (File > 配置 > 装入, a preset) starts the run state over in spectrum mode before it
  // enters the mode it was saved in: the spectrum mode has no active reference, the transfer mode's A waits for
  // that mode; the bar and the file say so, and transfer mode brings A back.
  app.LoadSettings();
  view->applyColorScheme();  // as the loading command goes on: the graphs take the configuration's colours
  ASSERT_FALSE(app.IsTransferMode());
  EXPECT_EQ(app.m_refGroup, -1);
  EXPECT_EQ(app.m_otherActiveRef, 0);
  ASSERT_EQ(app.saverefs(path.c_str(), "references from last exit"), 1);
  {
    RefGroupReader reader;
    ASSERT_EQ(reader.Open(path.c_str()), 1);
    EXPECT_EQ(reader.tables.active[0], -1);
    EXPECT_EQ(reader.tables.active[1], 0);
  }
  Command(CKaView::kCmdControlTransfer);
  EXPECT_EQ(app.m_refGroup, 0);
}

// Ctrl+S proposes "a1.ref" for a register never saved, writes the file, and
// the register then names it; the folder is kept for the next save.
TEST_F(ReferencesInProgram, SaveActiveReferenceWritesTheRegisterToAFile) {
  RunWithNoise(600);
  app.shown.clear();
  Command(CKaView::kCmdSaveRef);
  EXPECT_EQ(app.shown, std::vector<std::string>{"There is no active reference trace to save."});
  Command(CKaView::kCmdRefA);
  Command(CKaView::kCmdSaveRef);
  EXPECT_EQ(app.shown.back(), "The active reference register does not contain any trace to save.");
  Command(CKaView::kCmdCaptureRef);
  std::string proposed;
  ModalHandlers modals;
  modals.otherwise([&](HWND dialog) {
    proposed = katesting::ItemText(dialog, edt1);
    katesting::SetItemText(dialog, edt1, dir + "/kick.ref");
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdSaveRef);
  EXPECT_EQ(proposed, "a1.ref");
  ASSERT_TRUE(std::filesystem::exists(dir + "/kick.ref"));
  EXPECT_EQ(Reg(0, 0, 0).path, dir + "/kick.ref");
  EXPECT_EQ(std::string(app.m_lastRefDir), dir);
  EXPECT_FALSE(app.m_bBusy);
  CRefFile file;
  ASSERT_TRUE(file.Read((dir + "/kick.ref").c_str()));
  EXPECT_EQ(file.GetBins(), Reg(0, 0, 0).bins);
}

// The ASCII export in spectrum mode: channel 0 and reference A in one table,
// the head as written, every row a frequency and both levels.
TEST_F(ReferencesInProgram, AsciiExportWritesTheChosenTracesAsATable) {
  RunWithNoise(600);
  Command(32919);  // A
  std::string path = dir + "/out.txt";
  ModalHandlers modals;
  std::vector<bool> ticked;
  modals.otherwise([&](HWND dialog) {
    HWND child = katesting::FileDialogTemplateChild(dialog, 1260);
    ASSERT_NE(child, nullptr);
    for (int id : {1282, 1288, 1283, 1284, 1289})
      ticked.push_back(::SendDlgItemMessageA(child, id, BM_GETCHECK, 0, 0) == BST_CHECKED);
    katesting::PressButton(child, 1283);  // Ref A as well
    katesting::SetItemText(child, 1260, "front of house");
    katesting::SetItemText(dialog, edt1, path);
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdSaveAscii);
  EXPECT_EQ(ticked, (std::vector<bool>{true, false, false, false, false}));
  const auto lines = Lines(path);
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[0], "; VEL Quentro Trace Output");
  EXPECT_EQ(lines[1].rfind("; This File Created On ", 0), 0u);
  EXPECT_EQ(lines[3], "; Comment: front of house");
  EXPECT_EQ(lines[5], "; 2-Channel Trace 0 - \"Meas Sig\"");
  EXPECT_EQ(lines[6], "; Reference Trace A - \"No Comment\"");
  EXPECT_EQ(lines[8], "; Sample Rate:           \t44100\t44100");
  size_t head = 0;
  while (head < lines.size() && lines[head].rfind("; Frequency (Hz)", 0) != 0) ++head;
  ASSERT_LT(head, lines.size());
  EXPECT_EQ(lines[head], "; Frequency (Hz)\tMeas Sig (dB)\tRef A (dB)");
  const CKaTrace* live = app.m_pTraces[0];
  EXPECT_EQ(lines.size() - head - 1, live->numPoints);
  std::istringstream row(lines[head + 101]);
  double f = 0;
  std::string a, b;
  row >> f >> a >> b;
  EXPECT_NEAR(f, live->x[100], 0.051);
  EXPECT_NE(a, "");
  EXPECT_NE(b, "");
  EXPECT_EQ(std::string(app.m_saveDir), dir);
  EXPECT_EQ(std::string(app.m_lastTextFile), path);
}

// The trace difference: the running analyzer offers An 1 against An 0, the
// table is titled with the channel labels and opens with the caret at the end
// of its text, nothing selected (also when the keys move back to it), Page Down
// in the table (longer than its window) scrolls it with its thumb, and Save
// writes the file.
TEST_F(ReferencesInProgram, TraceDifferenceListsAndSavesTheBandDifferences) {
  RunWithNoise(600);
  Command(CKaView::kCmdOctave3);
  EXPECT_TRUE(Enabled(CKaView::kCmdTraceDifference));
  Pump(300);
  std::string title, table, firstChoice;
  int firstShown = -1, thumb = -1;
  ModalHandlers modals;
  modals.on(372, [&](HWND dialog) {
    firstChoice = std::to_string(IsDlgButtonChecked(dialog, 1300)) + std::to_string(IsDlgButtonChecked(dialog, 1303));
    katesting::PressButton(dialog, IDOK);
  });
  std::vector<std::string> carets;  // the table's focus and selection, opened and after Tab and Shift+Tab
  modals.on(373, [&](HWND dialog) {
    title = katesting::ItemText(dialog, 1311);
    table = katesting::ItemText(dialog, 1303);
    HWND grid = GetDlgItem(dialog, 1303);
    auto caret = [&] {
      katesting::PumpPending();
      DWORD from = 0, to = 0;
      ::SendMessageA(grid, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
      carets.push_back(std::string(::GetFocus() == grid ? "table " : "elsewhere ") + std::to_string(from) + "-" +
                       std::to_string(to));
    };
    caret();
    ::SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);  // Tab, then Shift+Tab
    ::SendMessageA(dialog, WM_NEXTDLGCTL, 1, FALSE);
    caret();
    ::SetFocus(grid);
    ::SendMessageA(grid, EM_SETSEL, 0, 0);
    katesting::PressKey(VK_NEXT);
    firstShown = static_cast<int>(::SendMessageA(grid, EM_GETFIRSTVISIBLELINE, 0, 0));
    thumb = ::GetScrollPos(grid, SB_VERT);
    katesting::PressButton(dialog, 1304);
  });
  modals.otherwise([&](HWND dialog) {
    katesting::SetItemText(dialog, edt1, dir + "/diff.txt");
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdTraceDifference);
  EXPECT_EQ(firstChoice, "11");
  EXPECT_EQ(title, "Ref Sig - Meas Sig");
  EXPECT_NE(table.find("\r\n"), std::string::npos);
  const std::string end = "table " + std::to_string(table.size()) + "-" + std::to_string(table.size());
  EXPECT_EQ(carets, (std::vector<std::string>{end, end}));
  EXPECT_GT(firstShown, 0);
  EXPECT_EQ(thumb, firstShown);
  const auto lines = Lines(dir + "/diff.txt");
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ(lines[0], "; VEL Quentro Trace Difference");
  EXPECT_EQ(lines[5], "; Ref Sig - Meas Sig");
  EXPECT_EQ(std::string(app.m_lastTextFile), dir + "/diff.txt");
}

// The information sheet: a group file that cannot be read is refused before
// anything is erased; a reference of the other mode loaded on a details page
// leaves the register as it was.
TEST_F(ReferencesInProgram, InformationSheetRefusesUnreadableFilesWithoutLosingRegisters) {
  RunWithNoise(600);
  Command(32919);
  ASSERT_TRUE(Reg(0, 0, 0).HoldsTrace());
  const std::vector<double> kept = Reg(0, 0, 0).magnitude;
  {
    std::ofstream bad(dir + "/bad.rgp", std::ios::binary);
    bad << "4.5G" << std::string(200, '\x01');
  }
  // A transfer-mode reference file.
  app.m_refRegisters[1][0].trace.channelMode = 2;
  CRefRegister transfer;
  transfer.trace = Reg(0, 0, 0).trace;
  transfer.trace.channelMode = 2;
  transfer.bins = Reg(0, 0, 0).bins;
  transfer.state = 1;
  transfer.magnitude = transfer.phase = transfer.coherence = Reg(0, 0, 0).magnitude;
  app.m_programMode = 2;
  ASSERT_TRUE(transfer.refsave((dir + "/transfer.ref").c_str(), app.RefRegisterHost()));
  app.m_programMode = 1;

  std::string focus;
  ModalHandlers modals;
  int fileDialogs = 0;
  app.shown.clear();
  // The sheet is a modal window without a template: it is driven from the fallback as well.
  modals.otherwise([&](HWND dialog) {
    char caption[128] = "";
    ::GetWindowTextA(dialog, caption, sizeof caption);
    if (std::string(caption) == "Reference Trace Information") {
      auto* sheet = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dialog));
      ASSERT_NE(sheet, nullptr);
      auto* general = static_cast<CTabRefInfo*>(sheet->GetPage(0));
      focus = std::to_string(::GetDlgCtrlID(::GetFocus()));
      katesting::PressButton(general->m_hWnd, CTabRefInfo::kLoadAll);
      sheet->SetActivePage(1);
      auto* details = static_cast<CTabRefDetails*>(sheet->GetPage(1));
      EXPECT_EQ(katesting::ItemText(details->m_hWnd, CTabRefDetails::kLabel), "A1");
      EXPECT_EQ(katesting::ItemText(details->m_hWnd, CTabRefDetails::kRate), "44100");
      EXPECT_EQ(katesting::ItemText(details->m_hWnd, CTabRefDetails::kFileName), "<None>");
      katesting::PressButton(details->m_hWnd, CTabRefDetails::kLoad);
      EXPECT_FALSE(details->m_changed);
      sheet->PressButton(IDOK);
      return;
    }
    ++fileDialogs;
    const std::string file = fileDialogs == 1 ? "/bad.rgp" : "/transfer.ref";
    katesting::SetItemText(dialog, edt1, dir + file);
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdRefInfo);
  EXPECT_EQ(focus, "248");
  EXPECT_EQ(fileDialogs, 2);
  ASSERT_GE(app.shown.size(), 2u);
  EXPECT_EQ(app.shown[0], "\"" + dir + "/bad.rgp\" is not a readable reference group file.");
  EXPECT_EQ(app.shown[1].rfind("The selected file is not a 2-Channel reference trace.", 0), 0u);
  ASSERT_TRUE(Reg(0, 0, 0).HoldsTrace());
  EXPECT_EQ(Reg(0, 0, 0).magnitude, kept);
  EXPECT_TRUE(Drawn(2));
  EXPECT_FALSE(app.m_bBusy);
}

// The information sheet opens with the keyboard in the comment of the active group: with C active, in C's
// comment (260), not in A's before it, as the sheet stands open and active.
TEST_F(ReferencesInProgram, InformationSheetOpensInTheActiveGroupsComment) {
  RunWithNoise(600);
  Command(CKaView::kCmdRefA);
  Key(VK_SPACE);
  ASSERT_TRUE(Reg(0, 0, 0).HoldsTrace());
  Command(CKaView::kCmdRefA + 2);
  ASSERT_EQ(app.m_refGroup, 2);
  Key(VK_SPACE);
  ASSERT_TRUE(Reg(0, 2, 0).HoldsTrace());
  int focus = 0;
  ModalHandlers modals;
  modals.otherwise([&](HWND dialog) {
    CPropertySheet* sheet = InfoSheet(dialog);
    ASSERT_NE(sheet, nullptr);
    katesting::PumpPending();
    focus = ::GetDlgCtrlID(::GetFocus());
    sheet->PressButton(IDCANCEL);
  });
  Command(CKaView::kCmdRefInfo);
  EXPECT_EQ(focus, 260);
}

// Flip negates the active transfer reference in the display and in its
// register; a second flip restores both. Spectrum mode has no flip.
TEST_F(ReferencesInProgram, FlipNegatesTheActiveTransferReference) {
  RunWithNoise(200);
  Command(32919);
  EXPECT_FALSE(Enabled(CKaView::kCmdFlipRef));
  Command(CKaView::kCmdControlTransfer);
  Pump(600);
  Command(32919);
  const double stored = Reg(1, 0, 0).magnitude[40];
  Command(CKaView::kCmdFlipRef);
  EXPECT_TRUE(app.RefInput(0)->IsFlipped());
  EXPECT_EQ(Reg(1, 0, 0).magnitude[40], -stored);
  frame->UpdateAllControls();
  EXPECT_EQ(frame->Control(kBottomBar, CKaView::kCmdFlipRef)->m_on, 1);
  Command(CKaView::kCmdFlipRef);
  EXPECT_FALSE(app.RefInput(0)->IsFlipped());
  EXPECT_EQ(Reg(1, 0, 0).magnitude[40], stored);
}

// The transfer-mode export writes a block per trace with its head.
TEST_F(ReferencesInProgram, AsciiExportWritesATransferBlockPerTrace) {
  RunWithNoise(200);
  Command(CKaView::kCmdControlTransfer);
  Pump(600);
  const std::string path = dir + "/transfer.txt";
  ModalHandlers modals;
  modals.otherwise([&](HWND dialog) {
    katesting::SetItemText(dialog, edt1, path);
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdSaveAscii);
  const auto lines = Lines(path);
  size_t block = 0;
  while (block < lines.size() && lines[block].rfind("; ---------------", 0) != 0) ++block;
  ASSERT_LT(block + 12, lines.size());
  // The transfer function runs with fixed points per octave by default.
  ASSERT_EQ(app.m_fftsize0, 0xFFFF);
  const std::vector<std::string> head(lines.begin() + static_cast<long>(block),
                                      lines.begin() + static_cast<long>(block) + 12);
  EXPECT_EQ(head, (std::vector<std::string>{
                      "; --------------- Transfer Function Trace, Smoothed ---------------", ";",
                      "; Comment: \"No Comment\"", "; Sample Rate: " + std::to_string(app.m_samplerate0),
                      "; FFT: FPPO", "; Frequency Resolution: 24 points per octave", "; Data Window: Hanning",
                      "; Y +/-: 0.0", "; " + std::to_string(app.m_averageT) + " average(s)", ";", ";",
                      "; Frequency (Hz)\tMagnitude (dB)\tPhase (degrees)"}));
  EXPECT_EQ(lines.size() - block - 12, app.m_pTraces[1]->numPoints);
}

// The general page shows another slot of a group without making it current
// and writes its comment to the shown register; a details page loads a
// reference file into its group, which is then shown and active; Load All
// brings a saved group file back.
TEST_F(ReferencesInProgram, InformationSheetEditsLoadsAndReloads) {
  RunWithNoise(600);
  Command(32919);  // A1
  Command(32920);  // B1
  Command(32944);
  Command(32944);  // B3
  Command(32920);
  Command(32944);
  Command(32944);  // B1 again
  ASSERT_TRUE(Reg(0, 1, 2).HoldsTrace());
  std::snprintf(Reg(0, 1, 2).trace.comment, 80, "%s", "Sub");
  ASSERT_TRUE(Reg(0, 0, 0).refsave((dir + "/a.ref").c_str(), app.RefRegisterHost()));
  ASSERT_EQ(app.saverefs((dir + "/all.rgp").c_str(), "all of them"), 1);
  std::string bLabel, bComment, preview;
  ModalHandlers modals;
  int files = 0;
  modals.otherwise([&](HWND dialog) {
    char caption[128] = "";
    ::GetWindowTextA(dialog, caption, sizeof caption);
    if (std::string(caption) == "Reference Trace Information") {
      auto* sheet = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dialog));
      auto* general = static_cast<CTabRefInfo*>(sheet->GetPage(0));
      general->SelectShownSlot(1, 2);
      bLabel = katesting::ItemText(general->m_hWnd, 1257);
      bComment = katesting::ItemText(general->m_hWnd, 254);
      katesting::SetItemText(general->m_hWnd, 248, "Kick");
      sheet->SetActivePage(3);  // C
      auto* c = static_cast<CTabRefDetails*>(sheet->GetPage(3));
      katesting::PressButton(c->m_hWnd, CTabRefDetails::kLoad);
      EXPECT_TRUE(c->m_changed);
      EXPECT_EQ(katesting::ItemText(c->m_hWnd, CTabRefDetails::kFileName), dir + "/a.ref");
      EXPECT_EQ(katesting::ItemText(c->m_hWnd, CTabRefDetails::kFileVersion), "5.00");
      sheet->PressButton(IDOK);
      return;
    }
    ++files;
    if (HWND child = katesting::FileDialogTemplateChild(dialog, 1278)) {
      HWND list = ::GetDlgItem(dialog, lst1);
      const LRESULT i = ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>("a.ref"));
      ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
      ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
      preview = katesting::ItemText(child, 1279) + " " + katesting::ItemText(child, 1281);
    }
    katesting::SetItemText(dialog, edt1, dir + (files == 1 ? "/a.ref" : "/all.rgp"));
    katesting::PressButton(dialog, IDOK);
  });
  std::snprintf(app.m_lastRefDir, sizeof app.m_lastRefDir, "%s", dir.c_str());
  Command(CKaView::kCmdRefInfo);
  EXPECT_EQ(bLabel, "B3:");
  EXPECT_EQ(bComment, "Sub");
  EXPECT_EQ(app.m_refSlots[0][1], 0);
  EXPECT_STREQ(Reg(0, 0, 0).trace.comment, "Kick");
  EXPECT_EQ(preview, "44100 5.00");
  ASSERT_TRUE(Reg(0, 2, 0).HoldsTrace());
  EXPECT_EQ(app.m_refGroup, 2);
  EXPECT_TRUE(Drawn(4));
  EXPECT_EQ(std::string(app.m_lastRefDir), dir);

  // Load All: the saved group replaces every register, after the question.
  Reg(0, 0, 0).Free();
  modals.otherwise([&](HWND dialog) {
    char caption[128] = "";
    ::GetWindowTextA(dialog, caption, sizeof caption);
    if (std::string(caption) == "Reference Trace Information") {
      auto* sheet = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dialog));
      katesting::PressButton(sheet->GetPage(0)->m_hWnd, CTabRefInfo::kLoadAll);
      sheet->PressButton(IDOK);
      return;
    }
    katesting::SetItemText(dialog, edt1, dir + "/all.rgp");
    katesting::PressButton(dialog, IDOK);
  });
  app.answers = {IDYES};
  Command(CKaView::kCmdRefInfo);
  EXPECT_TRUE(Reg(0, 0, 0).HoldsTrace());
  EXPECT_FALSE(Reg(0, 2, 0).HoldsTrace());
  EXPECT_TRUE(Reg(0, 1, 2).HoldsTrace());
}

// A file dialog of the sheet gives the keyboard back to what the user sees: after the general page's Load All
// dialog, a click on page A's tab and on its Load, the Load dialog cancelled leaves the focus on a shown and
// enabled control of the sheet (not on the general page's hidden Load All, nor on the Load it had disabled).
TEST_F(ReferencesInProgram, SheetFocusAfterTheLoadDialogStaysOnThePageShown) {
  ModalHandlers modals;
  int fileDialogs = 0;
  std::string focus = "not seen";
  auto clickMiddle = [](HWND window, RECT r) {
    katesting::Click(window, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  modals.otherwise([&](HWND dialog) {
    char caption[128] = "";
    ::GetWindowTextA(dialog, caption, sizeof caption);
    if (std::string(caption) != "Reference Trace Information") {
      ++fileDialogs;
      katesting::PressButton(dialog, IDCANCEL);
      return;
    }
    auto* sheet = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dialog));
    RECT r;
    HWND loadAll = ::GetDlgItem(sheet->GetPage(0)->m_hWnd, CTabRefInfo::kLoadAll);
    ::GetClientRect(loadAll, &r);
    clickMiddle(loadAll, r);
    sheet->GetTabControl()->GetItemRect(1, &r);
    clickMiddle(sheet->GetTabControl()->m_hWnd, r);
    HWND load = ::GetDlgItem(sheet->GetPage(1)->m_hWnd, CTabRefDetails::kLoad);
    ::GetClientRect(load, &r);
    clickMiddle(load, r);
    const HWND f = ::GetFocus();
    focus = !f                          ? "none"
            : !::IsChild(dialog, f)     ? "outside the sheet"
            : !::IsWindowVisible(f)     ? "hidden " + std::to_string(::GetDlgCtrlID(f))
            : !::IsWindowEnabled(f)     ? "disabled " + std::to_string(::GetDlgCtrlID(f))
                                        : "reachable";
    sheet->PressButton(IDCANCEL);
  });
  Command(CKaView::kCmdRefInfo);
  EXPECT_EQ(fileDialogs, 2);
  EXPECT_EQ(focus, "reachable");
}

// While the references are hidden the bar's slot lights are disabled and a
// click on one changes nothing.
TEST_F(ReferencesInProgram, SlotLightsFollowTheEnableRule) {
  RunWithNoise(600);
  Command(32919);
  frame->Bar(kBottomBar).SelectRefSlot(1236 + 2);
  EXPECT_EQ(app.m_refSlots[0][0], 2);
  EXPECT_EQ(BarText(kBottomBar, bar_id::kRefLabel), "A3");
  Command(CKaView::kCmdHideAllRefs);
  EXPECT_FALSE(frame->RefLight(0).GetEnabled());
  frame->Bar(kBottomBar).SelectRefSlot(1236);
  EXPECT_EQ(app.m_refSlots[0][0], 2);
  Command(CKaView::kCmdHideAllRefs);
  EXPECT_TRUE(frame->RefLight(0).GetEnabled());
  frame->Bar(kBottomBar).SelectRefSlot(1236);
  EXPECT_EQ(app.m_refSlots[0][0], 0);
  EXPECT_TRUE(Drawn(2));
}

// A capture asks for its comment unless captures start without one; the
// comment goes to the reference, its register and the bar.
TEST_F(ReferencesInProgram, CaptureAsksForTheCommentUnlessCommentsAreCleared) {
  RunWithNoise(600);
  app.m_bClearRefComment = 0;
  ModalHandlers modals;
  int asked = 0;
  modals.on(115, [&](HWND dialog) {
    ++asked;
    katesting::SetItemText(dialog, 1108, "Stage left");
    katesting::PressButton(dialog, IDOK);
  });
  Command(32919);
  EXPECT_EQ(asked, 1);
  EXPECT_STREQ(Reg(0, 0, 0).trace.comment, "Stage left");
  EXPECT_STREQ(app.RefInput(0)->GetComment(), "Stage left");
  EXPECT_EQ(BarText(kBottomBar, bar_id::kRefComment), "Stage left");
  EXPECT_FALSE(app.m_bBusy);
}

// "Edit" on a details page closes the sheet and opens the trace editor on
// that register; while the editor is open the information command does nothing.
TEST_F(ReferencesInProgram, DetailsPageOpensTheTraceEditorAfterTheSheet) {
  RunWithNoise(200);
  Command(CKaView::kCmdControlTransfer);
  Pump(600);
  Command(32919);
  ASSERT_EQ(Reg(1, 0, 0).trace.fftSize, 0xFFFF);
  ModalHandlers modals;
  int sheets = 0;
  bool editShown = false;
  modals.otherwise([&](HWND dialog) {
    ++sheets;
    auto* sheet = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dialog));
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(1);
    HWND page = sheet->GetPage(1)->m_hWnd;
    editShown = ::IsWindowVisible(::GetDlgItem(page, CTabRefDetails::kEdit)) != 0;
    katesting::PressButton(page, CTabRefDetails::kEdit);
  });
  Command(CKaView::kCmdRefInfo);
  EXPECT_EQ(sheets, 1);
  EXPECT_TRUE(editShown);
  ASSERT_NE(CRefTraceEditorDlg::OpenEditor(), nullptr);
  EXPECT_EQ(CRefTraceEditorDlg::OpenEditor()->m_reg, &Reg(1, 0, 0));
  Command(CKaView::kCmdRefLabel);
  EXPECT_EQ(sheets, 1);
  CRefTraceEditorDlg::OpenEditor()->DestroyWindow();
  katesting::PumpPending();
}

// The trace editor works on the raw trace and gives the smoothing back when it closes: every transfer
// reference is then smoothed as the live trace again, whether the editor was closed or escaped.
TEST_F(ReferencesInProgram, ReferencesAreSmoothedAgainWhenTheTraceEditorCloses) {
  RunWithNoise(200);
  Command(CKaView::kCmdControlTransfer);
  Command(CKaView::kCmdSmoothingNone + 2);  // 5 Pt
  Pump(600);
  Command(32919);  // A1
  Command(32920);  // B1
  // Jagged traces, as a measurement's above a few kHz: every other band 3 dB up.
  for (int group : {0, 1}) {
    CRefRegister& reg = Reg(1, group, 0);
    ASSERT_TRUE(reg.HoldsTrace());
    for (size_t i = 0; i < reg.magnitude.size(); ++i) reg.magnitude[i] += i % 2 ? 3.0 : -3.0;
    view->loadRefRegister(group, &reg);
  }
  auto smoothedAsLive = [&](int group) {
    CRefInput* input = app.RefInput(group);
    const int n = input->GetNumBins();
    const double* raw = input->GetMagnitude(0, 0, 0);
    const double* shown = input->GetMagnitude(1, 0, 0);
    std::vector<double> expected(static_cast<size_t>(n));
    Smooth(raw, expected.data(), n, 2);
    return std::equal(expected.begin(), expected.end(), shown) && !std::equal(raw, raw + n, shown);
  };
  ASSERT_TRUE(smoothedAsLive(0));
  for (UINT close : {UINT(WM_CLOSE), UINT(IDCANCEL)}) {
    ModalHandlers modals;
    modals.otherwise([&](HWND dialog) {
      auto* sheet = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dialog));
      ASSERT_NE(sheet, nullptr);
      sheet->SetActivePage(1);
      katesting::PressButton(sheet->GetPage(1)->m_hWnd, CTabRefDetails::kEdit);
    });
    Command(CKaView::kCmdRefInfo);
    CRefTraceEditorDlg* editor = CRefTraceEditorDlg::OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(app.m_smoothingType, 0);
    if (close == WM_CLOSE) ::SendMessageA(editor->m_hWnd, WM_CLOSE, 0, 0);
    else ::SendMessageA(editor->m_hWnd, WM_COMMAND, IDCANCEL, 0);  // Escape
    katesting::PumpPending();
    ASSERT_EQ(CRefTraceEditorDlg::OpenEditor(), nullptr);
    EXPECT_EQ(app.m_smoothingType, 2);
    EXPECT_TRUE(smoothedAsLive(0)) << "closed by " << (close == WM_CLOSE ? "the close box" : "Escape");
    EXPECT_TRUE(smoothedAsLive(1));
  }
}

// "Wt:" names a weighting curve for the active reference: the dialog offers
// "None" and the loaded curves with the input's curve preselected; OK names
// the curve for the input and the register and shows it on the bar without
// touching the data; closing the dialog changes nothing.
TEST_F(ReferencesInProgram, WeightingButtonNamesTheActiveReferencesCurve) {
  WriteCurveFiles(dir, {"Hall", "Room"});
  app.LoadWeightingCurvesFrom((dir + "/").c_str());
  ASSERT_NE(app.m_pWeightingList, nullptr);
  WeightingCurve* room = app.m_pWeightingList->next;
  ASSERT_NE(room, nullptr);

  RunWithNoise(200);
  EXPECT_FALSE(Enabled(CKaView::kCmdRefWeighting));  // no active reference
  Command(32919);
  ASSERT_TRUE(Enabled(CKaView::kCmdRefWeighting));
  const std::vector<double> data = Reg(0, 0, 0).magnitude;

  ModalHandlers modals;
  std::vector<std::string> offered;
  int preselected = -1;
  const char* choice = "Room";  // null: the dialog is closed
  modals.on(CWeightingCurvesDlg::IDD, [&](HWND dialog) {
    EXPECT_TRUE(app.m_bBusy);
    HWND combo = ::GetDlgItem(dialog, CWeightingCurvesDlg::kCurveCombo);
    offered.clear();
    const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[64] = "";
      ::SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      offered.push_back(text);
    }
    preselected = static_cast<int>(::SendMessage(combo, CB_GETCURSEL, 0, 0));
    if (!choice) {  // the dialog has no Cancel button: its close box cancels
      ::SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      return;
    }
    EXPECT_TRUE(katesting::ChooseComboItem(dialog, CWeightingCurvesDlg::kCurveCombo, choice));
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdRefWeighting);
  EXPECT_EQ(offered, (std::vector<std::string>{"None", "Hall", "Room"}));
  EXPECT_EQ(preselected, 0);
  EXPECT_EQ(app.RefInput(0)->weighting, room);
  EXPECT_STREQ(app.RefInput(0)->GetWeightingName(), "Room");
  EXPECT_EQ(Reg(0, 0, 0).curve, room);
  EXPECT_STREQ(Reg(0, 0, 0).name, "Room");
  EXPECT_EQ(Reg(0, 0, 0).magnitude, data);
  EXPECT_EQ(BarText(kBottomBar, CKaView::kCmdRefWeighting), "Wt: Room");
  EXPECT_FALSE(app.m_bBusy);

  choice = nullptr;
  Command(CKaView::kCmdRefWeighting);
  EXPECT_EQ(preselected, 2);
  EXPECT_EQ(app.RefInput(0)->weighting, room);
  EXPECT_EQ(BarText(kBottomBar, CKaView::kCmdRefWeighting), "Wt: Room");
  EXPECT_FALSE(app.m_bBusy);

  choice = "None";
  Command(CKaView::kCmdRefWeighting);
  EXPECT_EQ(app.RefInput(0)->weighting, nullptr);
  EXPECT_STREQ(app.RefInput(0)->GetWeightingName(), "None");
  EXPECT_EQ(Reg(0, 0, 0).curve, nullptr);
  EXPECT_STREQ(Reg(0, 0, 0).name, "None");
  EXPECT_EQ(Reg(0, 0, 0).magnitude, data);
  EXPECT_EQ(BarText(kBottomBar, CKaView::kCmdRefWeighting), "Wt: None");

  // Hidden references keep the button disabled.
  Command(CKaView::kCmdHideAllRefs);
  EXPECT_FALSE(Enabled(CKaView::kCmdRefWeighting));
  Command(CKaView::kCmdHideAllRefs);
  EXPECT_TRUE(Enabled(CKaView::kCmdRefWeighting));
  EXPECT_EQ(modals.seen().size(), 3u);
}

// Save Group onto a folder that cannot be written: the user is told that the
// group was not saved.
TEST_F(ReferencesInProgram, SaveGroupTellsWhenTheFileCannotBeWritten) {
  RunWithNoise(600);
  Command(32919);  // A1
  ASSERT_TRUE(Reg(0, 0, 0).HoldsTrace());
  const std::string path = "/proc/quentro-group.rgp";  // no one may create a file there
  ModalHandlers modals;
  modals.otherwise([&](HWND dialog) {
    char caption[128] = "";
    ::GetWindowTextA(dialog, caption, sizeof caption);
    if (std::string(caption) == "Reference Trace Information") {
      auto* sheet = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dialog));
      katesting::PressButton(sheet->GetPage(0)->m_hWnd, CTabRefInfo::kSaveAll);
      sheet->PressButton(IDOK);
      return;
    }
    katesting::SetItemText(dialog, edt1, path);
    katesting::PressButton(dialog, IDOK);
  });
  app.shown.clear();
  Command(CKaView::kCmdRefInfo);
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_EQ(app.shown[0], "Error saving \"" + path + "\"\n");
  EXPECT_TRUE(Reg(0, 0, 0).HoldsTrace());
  EXPECT_FALSE(app.m_bBusy);
}

// Save All writes what the general page shows: a comment typed there and not yet taken by leaving the page
// goes into the group file, so a later Load All brings it back even when the sheet was cancelled.
TEST_F(ReferencesInProgram, SaveAllTakesTheGeneralPageEditsFirst) {
  RunWithNoise(600);
  Command(32919);  // A1
  ASSERT_TRUE(Reg(0, 0, 0).HoldsTrace());
  const std::string path = dir + "/day.rgp";
  ModalHandlers modals;
  modals.otherwise([&](HWND dialog) {
    if (CPropertySheet* sheet = InfoSheet(dialog)) {
      katesting::SetItemText(sheet->GetPage(0)->m_hWnd, 248, "Kick drum");
      katesting::PressButton(sheet->GetPage(0)->m_hWnd, CTabRefInfo::kSaveAll);
      sheet->PressButton(IDCANCEL);
      return;
    }
    katesting::SetItemText(dialog, edt1, path);
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdRefInfo);
  EXPECT_STREQ(Reg(0, 0, 0).trace.comment, "Kick drum");
  view->eraseAllRefs(0);
  ASSERT_FALSE(Reg(0, 0, 0).HoldsTrace());
  app.loadrefs(path.c_str());
  ASSERT_TRUE(Reg(0, 0, 0).HoldsTrace());
  EXPECT_STREQ(Reg(0, 0, 0).trace.comment, "Kick drum");
}

// On a details page, a save into a folder that does not exist says so and the
// page goes on naming the file the register was saved to before; a file that
// is no reference trace (a picture renamed, a saved trace cut short) is
// refused with a message and leaves the register as it was.
TEST_F(ReferencesInProgram, DetailsPageTellsOfFailedSavesAndRefusedLoads) {
  RunWithNoise(600);
  Command(32919);  // A1
  ASSERT_TRUE(Reg(0, 0, 0).HoldsTrace());
  const std::string saved = dir + "/a1.ref";
  ASSERT_TRUE(Reg(0, 0, 0).refsave(saved.c_str(), app.RefRegisterHost()));
  ASSERT_TRUE(Reg(0, 0, 0).Load(saved.c_str(), app.RefRegisterHost()));
  std::string bytes;
  {
    std::ifstream in(saved, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(dir + "/cut.ref", std::ios::binary) << bytes.substr(0, bytes.size() - 100);
  std::ofstream(dir + "/picture.ref", std::ios::binary) << "\x89PNG\r\n\x1a\n" << std::string(400, '\x07');
  const std::vector<double> kept = Reg(0, 0, 0).magnitude;
  const std::string missing = dir + "/missing/a1.ref";
  const std::vector<std::string> files = {missing, dir + "/picture.ref", dir + "/cut.ref"};
  std::string shownFile;
  size_t file = 0;
  ModalHandlers modals;
  modals.otherwise([&](HWND dialog) {
    if (CPropertySheet* sheet = InfoSheet(dialog)) {
      sheet->SetActivePage(1);
      auto* details = static_cast<CTabRefDetails*>(sheet->GetPage(1));
      katesting::PressButton(details->m_hWnd, CTabRefDetails::kSave);
      shownFile = katesting::ItemText(details->m_hWnd, CTabRefDetails::kFileName);
      katesting::PressButton(details->m_hWnd, CTabRefDetails::kLoad);
      katesting::PressButton(details->m_hWnd, CTabRefDetails::kLoad);
      EXPECT_FALSE(details->m_changed);
      sheet->PressButton(IDOK);
      return;
    }
    ASSERT_LT(file, files.size());
    katesting::SetItemText(dialog, edt1, files[file++]);
    katesting::PressButton(dialog, IDOK);
  });
  app.shown.clear();
  Command(CKaView::kCmdRefInfo);
  EXPECT_EQ(file, files.size());
  EXPECT_EQ(app.shown, (std::vector<std::string>{"Error saving \"" + missing + "\"\n",
                                                 "\"" + dir + "/picture.ref\" is not a readable reference file.",
                                                 "\"" + dir + "/cut.ref\" is not a readable reference file."}));
  EXPECT_EQ(shownFile, saved);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(Reg(0, 0, 0).path, saved);
  EXPECT_EQ(Reg(0, 0, 0).magnitude, kept);
  EXPECT_FALSE(app.m_bBusy);
}
