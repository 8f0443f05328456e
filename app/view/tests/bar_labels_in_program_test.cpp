// The bottom bar's reference labels and the title's preset mark in the running
// program: what a preset load, a print, an import or a scale change leaves of
// them, and the reference details page's level field.
#include "running_program.h"

#include <ColorScheme.h>
#include <FrameBarIds.h>
#include <MainFrameBarIds.h>
#include <SchemeSlots.h>
#include <TabRefDetails.h>
#include <afx/CPropertySheet.h>
#include <katesting/dialog_driver.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using katesting::ModalHandlers;

class BarLabelsInProgram : public RunningProgram {
protected:
  void SetUp() override {
    RunningProgram::SetUp();
    view->eraseAllRefs(1);
    app.m_refGroup = -1;
    app.m_bClearRefComment = 1;
    char tmpl[] = "/tmp/ka-labels-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override {
    view->eraseAllRefs(0);
    RunningProgram::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::string Weighting() { return BarText(kBottomBar, bar_id::kWeightLabel); }
  COLORREF TextColour(UINT id) { return frame->Control(kBottomBar, id)->m_textColor; }
  COLORREF GroupColour(int group) { return app.m_pCurrentScheme->m_colors[scheme_slot::kRefA + group]; }
  // A file dialog answered with a path.
  void WithFile(UINT command, const std::string& path) {
    ModalHandlers modals;
    modals.otherwise([&](HWND dialog) {
      katesting::SetItemText(dialog, edt1, path);
      katesting::PressButton(dialog, IDOK);
    });
    Command(command);
  }
  std::string dir;
};

}  // namespace

// "Wt: None" of the active reference stays through a preset load and a print
// (both recolour the bars).
TEST_F(BarLabelsInProgram, WeightingLabelKeepsItsTextThroughPresetLoadAndPrint) {
  RunWithNoise(300);
  Command(CKaView::kCmdSelectCaptureA);
  ASSERT_EQ(app.m_refGroup, 0);
  ASSERT_EQ(Weighting(), "Wt: None");

  app.answer = IDYES;
  view->savePreset(4);
  view->loadPreset(4);
  ASSERT_EQ(app.m_currentPreset, 4);
  EXPECT_EQ(Weighting(), "Wt: None") << "after a preset load";

  setenv("KA_PRINT_DIR", dir.c_str(), 1);
  app.m_bShowCustom = 0;
  ModalHandlers modals;
  modals.otherwise([](HWND dialog) { katesting::PressButton(dialog, IDOK); });
  Command(CKaView::kCmdFilePrint);
  unsetenv("KA_PRINT_DIR");
  ASSERT_FALSE(std::filesystem::is_empty(dir));
  EXPECT_EQ(Weighting(), "Wt: None") << "after a print";
  EXPECT_EQ(TextColour(bar_id::kWeightLabel), GroupColour(0));
}

// After File > Import the active register's label and comment keep their
// group's colour, not that of the first group shown.
TEST_F(BarLabelsInProgram, ImportKeepsTheActiveGroupsColour) {
  ASSERT_EQ(app.m_pCurrentScheme->m_activeType, 1);  // the colour is the text's
  RunWithNoise(300);
  Command(CKaView::kCmdSelectCaptureA);
  Command(CKaView::kCmdSelectCaptureA + 1);  // B
  ASSERT_EQ(app.m_refGroup, 1);
  ASSERT_EQ(BarText(kBottomBar, bar_id::kRefLabel), "B1");
  ASSERT_EQ(TextColour(bar_id::kRefLabel), GroupColour(1));

  const std::string file = dir + "/setup.reg";
  WithFile(CKaView::kCmdExportCfg, file);
  ASSERT_TRUE(std::filesystem::exists(file));
  WithFile(CKaView::kCmdImportCfg, file);
  EXPECT_EQ(BarText(kBottomBar, bar_id::kRefLabel), "B1");
  EXPECT_EQ(TextColour(bar_id::kRefLabel), GroupColour(1));
  EXPECT_EQ(TextColour(bar_id::kRefComment), GroupColour(1));
  EXPECT_EQ(app.GetActiveRefColor(), GroupColour(1));
}

// The active register's label and comment on the bottom bar are drawn in their group's colour whatever trace
// is in front: after a change into transfer mode (from the RTA, from impulse mode) the live transfer function
// is, and the label and comment keep the group's colour as "Wt:" beside them does.
TEST_F(BarLabelsInProgram, RegisterLabelKeepsItsGroupsColourIntoTransferMode) {
  ASSERT_EQ(app.m_pCurrentScheme->m_activeType, 1);  // the colour is the text's
  RunWithNoise(300);
  Command(CKaView::kCmdControlTransfer);
  Pump(600);
  Command(CKaView::kCmdSelectCaptureA + 1);  // B
  ASSERT_EQ(app.m_refGroup, 1);
  for (const UINT away : {CKaView::kCmdControlRta, CKaView::kCmdControlImpulse}) {
    SCOPED_TRACE(away == CKaView::kCmdControlRta ? "from the RTA" : "from impulse mode");
    Command(away);
    Pump(300);
    Command(CKaView::kCmdControlTransfer);
    Pump(300);
    ASSERT_TRUE(app.IsTransferMode());
    ASSERT_EQ(BarText(kBottomBar, bar_id::kRefLabel), "B1");
    EXPECT_NE(app.GetActiveRefColor(), GroupColour(1)) << "the live trace is in front";
    EXPECT_EQ(TextColour(bar_id::kRefLabel), GroupColour(1));
    EXPECT_EQ(TextColour(bar_id::kRefComment), GroupColour(1));
    EXPECT_EQ(TextColour(bar_id::kWeightLabel), GroupColour(1));
  }
}

// A scale change after a preset load marks the preset modified, whether by
// key 8 (1/6 octave), the Scale spinner or the scale menu; a load clears it.
TEST_F(BarLabelsInProgram, ScaleChangeMarksTheLoadedPreset) {
  Command(CKaView::kCmdOctave3);
  std::snprintf(app.m_presets[1].label, sizeof app.m_presets[1].label, "%s", "Stage");
  app.answer = IDYES;
  Command(CKaView::kCmdPresetSave1 + 1);
  ASSERT_EQ(app.m_presets[1].spectrumScale, 3);
  const std::string loaded = "VEL Quentro - Stage";
  const struct {
    const char* how;
    std::function<void()> change;
  } changes[] = {
      {"key 8", [this] { Key('8'); }},
      {"scale spinner up", [this] { Command(CKaView::kCmdScaleUp); }},
      {"scale spinner down", [this] { Command(CKaView::kCmdScaleDown); }},
      {"1/24 octave", [this] { Command(CKaView::kCmdOctave24); }},
  };
  for (const auto& c : changes) {
    Command(CKaView::kCmdPresetLoad1 + 1);
    ASSERT_EQ(app.m_xScale, 3);
    ASSERT_EQ(BarText(kTopBar, bar_id::kTitle), loaded);
    c.change();
    EXPECT_NE(app.m_xScale, 3) << c.how;
    EXPECT_EQ(BarText(kTopBar, bar_id::kTitle), loaded + "*") << c.how;
  }
  // The scale it already has changes nothing, and marks nothing.
  Command(CKaView::kCmdPresetLoad1 + 1);
  Command(CKaView::kCmdOctave3);
  EXPECT_EQ(BarText(kTopBar, bar_id::kTitle), loaded);
}

// The details page's "Max Amplitude" reads the level offset the reference was
// captured with (the calibration's), not the card's full-scale level.
TEST_F(BarLabelsInProgram, DetailsPageShowsTheCapturedLevelOffset) {
  app.m_engDB = 160.8f;
  RunWithNoise(300);
  Command(CKaView::kCmdSelectCaptureA);
  ASSERT_TRUE(app.m_refRegisters[0][0].HoldsTrace());
  ASSERT_NE(app.m_refRegisters[0][0].trace.fullScaleDb, app.m_engDB);
  std::string shown;
  ModalHandlers modals;
  modals.otherwise([&](HWND dialog) {
    auto* sheet = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dialog));
    sheet->SetActivePage(1);  // A
    shown = katesting::ItemText(sheet->GetPage(1)->m_hWnd, CTabRefDetails::kMaxAmplitude);
    sheet->PressButton(IDCANCEL);
  });
  Command(CKaView::kCmdRefInfo);
  EXPECT_EQ(shown, "160.8");
}
