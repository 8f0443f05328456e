// References through the view: captures from the loopback card's live input
// into every register and slot, the average into E, groups saved and read
// back, the active reference and its colour, and the reference dialogs under
// the dialog driver.
#include "view_fixture.h"

#include <KaDoc.h>
#include <RefAverageDlg.h>
#include <RefCommentDlg.h>
#include <RefTraceEditorDlg.h>
#include <ViewDialogHosts.h>
#include <katesting/dialog_driver.h>
#include <katesting/ui_driver.h>
#include <ref_input.h>

#include <afx/CSliderCtrl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Holds five spectrum and five transfer reference inputs and registers them with the application
// at indexes 1 to 10; index 0 is the live input. The tests follow one order: UseMode picks the
// five references the traces see, newRunMode sets up the view, OpenLiveWithTone supplies data, and
// then captures copy it into the registers.
class References : public ViewFixture {
protected:
  void SetUp() override {
    ViewFixture::SetUp();
    for (int i = 0; i < 10; ++i) {
      refs[i] = std::make_unique<CRefInput>(&rig.host);
      refs[i]->SetMode(i < 5 ? CKaInput::kModeSpectrum : CKaInput::kModeTransfer);
      app.m_pInputs[1 + i] = refs[i].get();
    }
    doc = std::make_unique<CKaDoc>();
    char tmpl[] = "/tmp/ka-references-test-XXXXXX";
    // mkdtemp writes the unique name over the six X's, so the template has to be a writable array
    // and not a string literal.
    dir = mkdtemp(tmpl);
  }
  void TearDown() override {
    doc.reset();
    // The registers belong to the application object, so they are emptied by hand and no trace
    // passes from one test to the next.
    for (auto& bank : app.m_refRegisters)
      for (CRefRegister& reg : bank) reg.Free();
    StopView();
    // The application holds raw pointers to inputs this fixture owns. They are cleared once the
    // view has stopped and before the unique_ptrs destroy the inputs, or they would dangle.
    for (int i = 1; i <= 10; ++i) app.m_pInputs[i] = nullptr;
    std::filesystem::remove_all(dir);
    ViewFixture::TearDown();
  }
  // The live input on the loopback card with a tone playing, analysed for a while.
  void OpenLiveWithTone(int mode) {
    // Two seconds of tone at 48000 Hz. A failed ASSERT leaves only this helper, not the test that
    // called it, so the test would go on without live data.
    ASSERT_TRUE(rig.Play(toneFrames(48000 * 2, 300.0 / 4096, 12000), 48000));
    OpenLive(mode);
    Tick(400);
  }
  // The mode's reference inputs answer the traces.
  void UseMode(int mode) {
    app.m_programMode = static_cast<BYTE>(mode);
    // The traces know a reference by its place within the mode, 0 to 4. In mode 2 place 1 is
    // refs[6], in mode 1 it is refs[1].
    for (int n = 0; n < 5; ++n) traceHost.refs[n] = refs[(mode == 2 ? 5 : 0) + n].get();
  }
  std::unique_ptr<CRefInput> refs[10];
  std::unique_ptr<CKaDoc> doc;
  std::string dir;
};

}  // namespace

TEST_F(References, CapturesFillEveryRegisterAndSlotAndAverageIntoE) {
  UseMode(1);
  view->newRunMode();
  OpenLiveWithTone(CKaInput::kModeSpectrum);
  // The pointer is kept across all the captures below. Nothing ticks the view in between, so the
  // live values stay those that were captured.
  const double* live = app.m_pInputs[0]->GetMagnitude(0, 0, 0);
  for (int n = 0; n < 5; ++n) {
    for (int slot = 0; slot < 4; ++slot) {
      app.m_refSlots[0][n] = slot;
      doc->captureReference(n, 0);
      // Each bank is laid out as four slots per reference, so reference 2 in slot 1 is register 2
      // * 4 + 1 = 9. The slot must be chosen before the capture, because captureReference is not
      // told it.
      const CRefRegister& reg = app.m_refRegisters[0][n * 4 + slot];
      ASSERT_TRUE(reg.HoldsTrace()) << n << "/" << slot;
      EXPECT_EQ(reg.trace.channelMode, 1);
      EXPECT_EQ(reg.trace.sampleRate, 48000u);
      EXPECT_EQ(reg.trace.fftSize, 4096);
      // A 4096-point FFT gives 4096 / 2 + 1 = 2049 bins, both ends included.
      EXPECT_EQ(reg.bins, 2049);
      EXPECT_EQ(reg.magnitude[100], live[100]);
    }
    // The reference input has to follow the capture as well as the register; after the inner loop
    // it answers with the trace in slot 3.
    EXPECT_EQ(refs[n]->GetMagnitude(0, 0, 0)[100], live[100]);
  }
  // Shown and made active through the view: the application's active
  // reference and its colour follow.
  refs[1]->showing = 1;
  view->newRef(1, 1, 1);
  EXPECT_NE(T(3)->graphs, 0);
  EXPECT_EQ(T(3)->input, refs[1].get());
  // Active references are numbered by trace, two above the reference's index: reference 1 is trace
  // 3, and its colour is entry 3 of the scheme.
  EXPECT_EQ(app.GetActiveRef(), 3);
  EXPECT_EQ(app.GetActiveRefColor(), app.m_pCurrentScheme->m_colors[3]);
  view->hideRef(1);
  EXPECT_EQ(T(3)->graphs, 0);
  EXPECT_EQ(T(3)->input, nullptr);

  // Average of A and B into E: E's register in its shown slot holds the mean.
  refs[0]->SetOffset(2.0f);
  CRefInput* both[] = {refs[0].get(), refs[1].get()};
  // averageReferences gets only its sources and their count. The target is the fifth reference, in
  // whichever slot is set here.
  app.m_refSlots[0][4] = 2;
  doc->averageReferences(both, 2);
  EXPECT_TRUE(refs[4]->IsAveraged());
  const CRefRegister& e = app.m_refRegisters[0][4 * 4 + 2];
  ASSERT_TRUE(e.HoldsTrace());
  EXPECT_EQ(e.trace.flags & kRefFlagAveraged, kRefFlagAveraged);
  EXPECT_EQ(e.trace.averageDepth, 1);
  // Both sources hold the same live value L, and A is raised by its offset of 2: ((L + 2) + L) / 2
  // = L + 1. The offset therefore counts in the average, though the capture in A's register was
  // stored without it.
  EXPECT_NEAR(e.magnitude[100], live[100] + 1.0, 1e-9);
  EXPECT_EQ(T(15)->input, nullptr);  // an average has no phase trace
}

TEST_F(References, CommentsFollowTheClearSettingAndTransferCapturesCarryPhase) {
  UseMode(2);
  view->newRunMode();
  OpenLiveWithTone(CKaInput::kModeTransfer);
  app.m_bClearRefComment = 0;
  refs[6]->SetComment("stage left");
  app.m_refSlots[1][1] = 3;
  doc->captureReference(1, 0);
  // Bank 1 counts its references from zero again: refs[6] is index 1 there, and slot 3 makes it
  // register 1 * 4 + 3 = 7.
  const CRefRegister& b = app.m_refRegisters[1][7];
  ASSERT_TRUE(b.HoldsTrace());
  EXPECT_STREQ(b.trace.comment, "stage left");
  EXPECT_EQ(b.trace.channelMode, 2);
  EXPECT_EQ(b.coherence[50], app.m_pInputs[0]->GetCoherence()[50]);
  EXPECT_EQ(b.phase[50], app.m_pInputs[0]->GetPhase(CKaInput::kPhaseRaw, 0)[50]);
  app.m_bClearRefComment = 1;
  // The same slot is captured again, so the new trace replaces the commented one and shows whether
  // the comment was dropped.
  doc->captureReference(1, 0);
  EXPECT_STREQ(app.m_refRegisters[1][7].trace.comment, "");

  // With the inputs flipped a capture is marked flipped, and so is an average of such captures.
  view->OnFlipInputs();
  ASSERT_TRUE(app.m_pPeers->IsFlipped());
  doc->captureReference(0, 0);
  EXPECT_EQ(app.m_refRegisters[1][0].trace.flags, kRefFlagFlipped);
  CRefInput* both[] = {refs[5].get(), refs[6].get()};
  doc->averageReferences(both, 2);
  // Register 16 is slot 0 of the fifth reference. A was captured flipped and B before the flip,
  // and the inputs are still flipped when the average is taken. The comparison covers the whole
  // flags value, so no other flag may be set.
  EXPECT_EQ(app.m_refRegisters[1][16].trace.flags, kRefFlagFlipped | kRefFlagAveraged);
  view->OnFlipInputs();
}

TEST_F(References, GroupsComeBackIntoRegistersInputsAndTheActiveReference) {
  UseMode(1);
  view->newRunMode();
  OpenLiveWithTone(CKaInput::kModeSpectrum);
  app.m_refSlots[0][2] = 1;
  doc->captureReference(2, 0);
  refs[2]->showing = 1;
  view->newRef(2, 1, 0);
  ASSERT_EQ(app.GetActiveRef(), 4);
  // Copied by value, since the register it comes from is freed before the group is loaded.
  const double captured = app.m_refRegisters[0][9].magnitude[300];
  const std::string path = dir + "/g.rgp";
  ASSERT_EQ(app.saverefs(path.c_str(), "test"), 1);

  // The register, the input, its showing flag and the slot number are all changed from what was
  // saved, so the checks after loadrefs cannot pass on leftovers.
  view->hideRef(2);
  for (auto& bank : app.m_refRegisters)
    for (CRefRegister& reg : bank) reg.Free();
  refs[2]->Clear();
  refs[2]->showing = 0;
  app.m_refSlots[0][2] = 0;
  app.loadrefs(path.c_str());
  EXPECT_EQ(app.m_refSlots[0][2], 1);
  ASSERT_TRUE(app.m_refRegisters[0][9].HoldsTrace());
  // Compared as floats: a value read back from a group need only agree to single precision.
  EXPECT_FLOAT_EQ(static_cast<float>(app.m_refRegisters[0][9].magnitude[300]), static_cast<float>(captured));
  EXPECT_TRUE(refs[2]->IsValid());
  EXPECT_EQ(refs[2]->showing, 1);
  EXPECT_EQ(T(4)->input, refs[2].get());
  EXPECT_EQ(app.GetActiveRef(), 4);

  // A group that is not one leaves everything as it was.
  std::FILE* f = std::fopen((dir + "/bad.rgp").c_str(), "wb");
  std::fputs("not a group", f);
  // Closed before the load, because the text may sit in the stream's buffer until then.
  std::fclose(f);
  app.loadrefs((dir + "/bad.rgp").c_str());
  EXPECT_TRUE(app.m_refRegisters[0][9].HoldsTrace());
}

TEST_F(References, AverageDialogOffersOnlyCompatibleTracesAndStoresItsChoice) {
  UseMode(1);
  std::vector<double> m(2049, -10.0);
  RefHeader h;
  h.sampleRate = 44100;
  h.fftSize = 4096;
  h.channelMode = 1;
  // One header serves all three loads with its rate changed in between: A and C get 44100 Hz, B
  // gets 48000 Hz and D stays empty. Choosing A must then rule out B and D but leave C open.
  ASSERT_EQ(refs[0]->LoadTrace(h, "None", nullptr, 0, m.data(), nullptr, nullptr), 1);
  h.sampleRate = 48000;
  ASSERT_EQ(refs[1]->LoadTrace(h, "None", nullptr, 0, m.data(), nullptr, nullptr), 1);
  std::snprintf(h.comment, sizeof h.comment, "FOH");
  h.sampleRate = 44100;
  ASSERT_EQ(refs[2]->LoadTrace(h, "None", nullptr, 0, m.data(), nullptr, nullptr), 1);
  app.m_bUseRef[0] = 1;  // A alone cannot be averaged: the dialog opens with nothing checked
  CRefInput* inputs[4] = {refs[0].get(), refs[1].get(), refs[2].get(), refs[3].get()};

  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  std::string descriptionC, descriptionD;
  bool openedEmpty = false, bDisabled = false, dEnabled = true;
  // The handler runs while DoModal is waiting, so it only records what it sees and the checks
  // follow afterwards. The check boxes for A to D are 321, 323, 325 and 327; the descriptions of C
  // and D are 326 and 328.
  modals.on(167, [&](HWND dialog) {
    openedEmpty = !IsDlgButtonChecked(dialog, 321) && !IsDlgButtonChecked(dialog, 323);
    descriptionC = katesting::ItemText(dialog, 326);
    descriptionD = katesting::ItemText(dialog, 328);
    katesting::ClickButton(dialog, 321);  // A: 44100 Hz
    bDisabled = !IsWindowEnabled(GetDlgItem(dialog, 323));
    dEnabled = IsWindowEnabled(GetDlgItem(dialog, 327)) != 0;
    katesting::PressButton(dialog, IDOK);  // one is not enough: the dialog stays
    katesting::ClickButton(dialog, 325);   // C: 44100 Hz as well
    katesting::PressButton(dialog, IDOK);
  });
  CRefAverageDlg dialog(inputs, app.m_bUseRef);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(openedEmpty);
  EXPECT_EQ(descriptionC, "2-Channel, 44100, 4096, FOH");
  EXPECT_EQ(descriptionD, "<No Trace>");
  EXPECT_TRUE(bDisabled);
  EXPECT_FALSE(dEnabled);
  ASSERT_EQ(boxes.count(), 1);
  EXPECT_EQ(boxes.at(0).text, "You must select at least two reference traces for averaging.");
  EXPECT_EQ(dialog.m_count, 2);
  // The selection is packed: C comes second although its place among the inputs is third, with no
  // gap left for B.
  EXPECT_EQ(dialog.m_selection[1], refs[2].get());
  // OK writes the choice back into the array the dialog was given, so the next dialog can start
  // from it.
  EXPECT_TRUE(app.m_bUseRef[0] && !app.m_bUseRef[1] && app.m_bUseRef[2] && !app.m_bUseRef[3]);
}

TEST_F(References, CommentDialogNamesTheActiveReferenceAndItsRegister) {
  UseMode(1);
  view->newRunMode();
  OpenLiveWithTone(CKaInput::kModeSpectrum);
  app.m_refSlots[0][3] = 2;
  doc->captureReference(3, 0);
  refs[3]->showing = 1;
  view->newRef(3, 1, 0);
  app.m_refComments[0][0] = "earlier";
  std::string offered;
  katesting::ModalHandlers modals;
  modals.on(115, [&](HWND dialog) {
    HWND combo = GetDlgItem(dialog, 1108);
    // Only the one earlier comment may be offered; the empty entries of the list are left out.
    offered = std::to_string(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    katesting::SetItemText(dialog, 1108, "Delay tower");
    katesting::PressButton(dialog, IDOK);
  });
  CRefCommentDlg dialog(app.CurrentRefComments(), app.RefCommentAnchor());
  dialog.m_comment = "old";
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // The dialog only collects the text. ApplyRefComment puts it into the active reference's input,
  // its register and the front of the comment list, where it pushes "earlier" down one place.
  app.ApplyRefComment(dialog.m_comment);
  EXPECT_EQ(offered, "1");
  EXPECT_STREQ(refs[3]->GetComment(), "Delay tower");
  EXPECT_STREQ(app.m_refRegisters[0][3 * 4 + 2].trace.comment, "Delay tower");
  EXPECT_EQ(app.m_refComments[0][0], "Delay tower");
  EXPECT_EQ(app.m_refComments[0][1], "earlier");

  // An empty list offers "<No Comment>".
  for (CString& c : app.m_refComments[0]) c.Empty();
  std::string first;
  // This handler has to take over dialog 115 from the one above, or the text read here would stay
  // empty.
  modals.on(115, [&](HWND dialog) {
    char text[64] = "";
    SendMessageA(GetDlgItem(dialog, 1108), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    first = text;
    katesting::PressButton(dialog, IDCANCEL);
  });
  CRefCommentDlg again(app.CurrentRefComments());
  EXPECT_EQ(again.DoModal(), IDCANCEL);
  EXPECT_EQ(first, "<No Comment>");
}

// A comment is kept to the 79 bytes a reference holds without cutting a letter: the dialog's field takes no more,
// and a longer comment loses the letter that does not fit whole.
TEST_F(References, CommentsAreCutBetweenLetters) {
  UseMode(1);
  view->newRunMode();
  OpenLiveWithTone(CKaInput::kModeSpectrum);
  doc->captureReference(3, 0);
  refs[3]->showing = 1;
  view->newRef(3, 1, 0);
  LRESULT limit = 0;
  katesting::ModalHandlers modals;
  modals.on(115, [&](HWND dialog) {
    // The limit belongs to the edit field inside the combo box, so that child window is asked and
    // not the combo box.
    HWND field = FindWindowExA(GetDlgItem(dialog, 1108), nullptr, "Edit", nullptr);
    limit = SendMessageA(field, EM_GETLIMITTEXT, 0, 0);
    katesting::PressButton(dialog, IDCANCEL);
  });
  CRefCommentDlg dialog(app.CurrentRefComments(), app.RefCommentAnchor());
  dialog.DoModal();
  EXPECT_EQ(limit, 79);

  const std::string a78(78, 'a');
  // The é takes two bytes, so 78 + 2 = 80 exceeds 79 and the whole letter goes; the b after it
  // must not move up into the free byte. The literal is split because b is a hex digit and would
  // otherwise be read as part of the escape.
  app.ApplyRefComment((a78 + "\xC3\xA9" "b").c_str());
  EXPECT_EQ(std::string(refs[3]->GetComment()), a78);
  EXPECT_EQ(std::string(app.m_refRegisters[0][3 * 4 + app.m_refSlots[0][3]].trace.comment), a78);
  app.ApplyRefComment((std::string(77, 'a') + "\xC3\xA9" "b").c_str());
  EXPECT_EQ(std::string(refs[3]->GetComment()), std::string(77, 'a') + "\xC3\xA9");  // é fits whole
}

TEST(RefTraceEditor, ScalesAndBands) {
  EXPECT_EQ(CRefTraceEditorDlg::DbToSlider(6.0), 91);
  EXPECT_DOUBLE_EQ(CRefTraceEditorDlg::SliderToDb(85), 2.5);
  // Every slider position must survive the trip to decibels and back, or setting a slider from its
  // own value would move it.
  for (int s = 0; s <= 100; ++s) EXPECT_EQ(CRefTraceEditorDlg::DbToSlider(CRefTraceEditorDlg::SliderToDb(s)), s) << s;
  int shown = 0;
  // A banded trace has 241 bins, 0 to 240. Octave positions start at bin 10 and lie 24 bins apart,
  // so position 9 is bin 226 and position 10, at 250, falls outside: ten remain.
  for (int i = 0; i < 24; ++i) shown += CRefTraceEditorDlg::BandBin(CRefTraceEditorDlg::kOctave, i, 0) <= 240;
  EXPECT_EQ(shown, 10);
  EXPECT_EQ(CRefTraceEditorDlg::BandBin(CRefTraceEditorDlg::kThird, 23, 0), 186);
  // Bin 234 is 48 above position 23's 186, which is six thirds at 8 bins each. Position 5 with an
  // offset of 8 is thus the 29th third, so the offset counts octaves of three positions.
  EXPECT_EQ(CRefTraceEditorDlg::BandBin(CRefTraceEditorDlg::kThird, 5, 8), 234);
}

TEST_F(References, TraceEditorDrawsTheBandedTransferReference) {
  UseMode(2);
  app.m_smoothingType = 0;
  CRefRegister& reg = app.m_refRegisters[1][0];
  RefHeader h;
  h.sampleRate = 48000;
  // This value in place of an FFT size marks the trace as banded. The same header with 1024 is
  // turned down by the editor below.
  h.fftSize = 0xFFFF;
  h.channelMode = 2;
  std::vector<double> m(241, 3.0);
  m[58] = -0.004;  // shown as a zero, without a sign
  ASSERT_EQ(reg.SetData(1, h, "None", nullptr, m.data(), nullptr, nullptr), 1);
  CRefRegister narrow;
  h.fftSize = 1024;
  ASSERT_EQ(narrow.SetData(1, h, "None", nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(CRefTraceEditorDlg::Open(&frame, ViewRefEditorHost(), &narrow, 0), nullptr);  // only banded traces
  CRefTraceEditorDlg* editor = CRefTraceEditorDlg::Open(&frame, ViewRefEditorHost(), &reg, 0);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(CRefTraceEditorDlg::Open(&frame, ViewRefEditorHost(), &reg, 0), nullptr);  // one at a time
  HWND dialog = editor->GetSafeHwnd();
  katesting::ClickButton(dialog, 2094);  // 1/1 octave: ten positions, no page buttons
  int visible = 0;
  for (int i = 0; i < 24; ++i) visible += IsWindowVisible(GetDlgItem(dialog, 2040 + i)) != 0;
  EXPECT_EQ(visible, 10);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 2000)));
  // Two decimals would print -0.004 as "-0.00", so the sign has to be removed. The box is octave
  // position 2: 10 + 2 * 24 = 58.
  EXPECT_EQ(katesting::ItemText(dialog, 2072), "0.00");  // bin 58
  katesting::SetItemText(dialog, 2071, "6");  // bin 34
  katesting::ClickButton(dialog, 2072);       // leaving the box takes the value
  katesting::PumpPending();
  EXPECT_DOUBLE_EQ(reg.magnitude[34], 6.0);
  // Bins between two bands lie on a straight line. Bin 22 is halfway from bin 10 at 3.0 to bin 34
  // at 6.0, which gives 4.5.
  EXPECT_DOUBLE_EQ(reg.magnitude[22], 4.5);  // straight to the neighbour at bin 10
  // The slider beside the edited box has to follow the typed value; 91 is the position DbToSlider
  // gives for 6 dB.
  EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 2041), TBM_GETPOS, 0, 0), 91);
  EXPECT_TRUE(refs[5]->IsValid());  // the change is bound and shown at once
  EXPECT_DOUBLE_EQ(refs[5]->GetMagnitude(0, 0, 0)[34], 6.0);
  katesting::PressButton(dialog, 2100);  // flip
  // Flipping negates the magnitudes and leaves the phase at zero.
  EXPECT_DOUBLE_EQ(reg.magnitude[34], -6.0);
  EXPECT_DOUBLE_EQ(reg.phase[34], 0.0);
  katesting::PressButton(dialog, 2099);  // flat
  EXPECT_DOUBLE_EQ(reg.magnitude[34], 0.0);
  katesting::PressButton(dialog, IDCANCEL);
  // The editor is modeless, so its closing is finished by pumping messages. It has to be gone
  // before teardown frees the register it edits, and OpenEditor must then return null.
  katesting::PumpPending();
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(CRefTraceEditorDlg::OpenEditor(), nullptr);
}
