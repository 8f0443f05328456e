// The analysis parameters on the bars: the popups list what the device and
// the mode allow, their commands store the rate or size, the number dialogs
// clamp what is typed, the arrows step the delay locator's set, and the
// readouts show the parameters.
#include "frame_fixture.h"

#include <CBarButton.h>
#include <CoherenceThresholdDlg.h>
#include <SpecialOptionsDlg.h>
#include <afx/CMenu.h>
#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <string>
#include <vector>

namespace {

// Drives the sample rate, FFT size, averaging and delay locator settings through the frame's
// popups, commands and dialogs, then checks the values stored in app and the texts on the bars.
// SetUp makes the frame and clears the supported flag of each rate, so a test that needs rates
// names them itself. Popup items and command ids are tied by position, so the order of a popup's
// list decides what a command stores. Modal dialogs run inside the command that opens them, so
// their handlers have to be registered before that command is sent.
std::vector<std::string> Items(CMenu& menu) {
  std::vector<std::string> items;
  for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
    CString text;
    menu.GetMenuString(i, text, MF_BYPOSITION);
    items.emplace_back(static_cast<LPCTSTR>(text));
  }
  return items;
}

// Reads a list box of an open dialog, so it has to be called from within a modal handler.
// LB_GETTEXT is given no buffer size, so an entry must fit in 63 characters and its terminator. An
// error count of -1 gives an empty result, since the loop does not start.
std::vector<std::string> ListItems(HWND dialog, int id) {
  std::vector<std::string> items;
  const int count = static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[64] = "";
    SendDlgItemMessageA(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

using Strings = std::vector<std::string>;

class FrameParams : public FrameFixture {
protected:
  // The base fixture comes first and the frame second. The flags are set after both, so nothing
  // done while making the frame can change what the tests start from.
  void SetUp() override {
    FrameFixture::SetUp();
    MakeFrame();
    app.m_bStarted = 1;
    for (auto& entry : app.m_srTable) entry.supported = 0;
  }
  // Only adds marks, so calls accumulate within a test. A rate that is not in the table is passed
  // over without a failure.
  void Support(std::initializer_list<int> rates) {
    for (int rate : rates)
      for (auto& entry : app.m_srTable)
        if (entry.rate == rate) entry.supported = 1;
    // Copies the flag from slot 7 so that it agrees with the table. This ties the helper to the
    // order of the table's entries.
    app.m_bSupports44100 = app.m_srTable[7].supported;
  }
  // Selects the list by number: 0 sample rates, 1 FFT sizes, 2 the same sizes as time constants, 3
  // averaging. Another number gives an empty list. The failure check is an EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  Strings Popup(int which) {
    CMenu menu;
    EXPECT_TRUE(menu.CreatePopupMenu());
    if (which == 0) frame->FillSampleRateMenu(&menu);
    if (which == 1) frame->FillFftMenu(&menu, FALSE);
    if (which == 2) frame->FillFftMenu(&menu, TRUE);
    if (which == 3) frame->FillAverageMenu(&menu);
    // The texts are copied out before the menu is destroyed.
    Strings items = Items(menu);
    menu.DestroyMenu();
    return items;
  }
  // The high word of zero marks the command as coming from a menu. Pumping afterwards lets
  // messages that the handler posted take effect before the test looks at app.
  void Command(UINT id) {
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    katesting::PumpPending();
  }
  std::string Text(UINT id) {
    CBarButton* control = frame->RightControl(id);
    // A marker text, so that a missing control is not mistaken for one with an empty caption.
    if (!control) return "<none>";
    CString text;
    control->GetWindowText(text);
    return static_cast<LPCTSTR>(text);
  }
  // Types text into the number dialog a command opens and presses OK; the dialog's title comes back.
  std::string EnterNumber(UINT command, const std::string& typed, std::string* shown = nullptr) {
    katesting::ModalHandlers modals;
    katesting::MessageBoxes boxes;
    // Stays empty if dialog 440 never opens, so the callers that compare the returned title also
    // notice a command that did nothing.
    std::string title;
    modals.on(440, [&](HWND dialog) {
      char text[64] = "";
      GetWindowTextA(dialog, text, sizeof text);
      title = text;
      // Read before the typed text replaces it, so this is the value the dialog opened with.
      if (shown) *shown = katesting::ItemText(dialog, 1627);
      katesting::SetItemText(dialog, 1627, typed);
      katesting::PressButton(dialog, IDOK);
    });
    Command(command);
    // No message box is expected here: out-of-range numbers are to be clamped quietly, so each
    // message is reported as a failure with its text.
    for (int i = 0; i < boxes.count(); ++i) ADD_FAILURE() << "message: " << boxes.at(i).text;
    EXPECT_FALSE(app.m_bBusy);
    return title;
  }
};

TEST_F(FrameParams, SampleRatePopupListsTheSupportedRatesHighestFirst) {
  Support({4000, 32000, 44100, 48000});
  app.m_fftsize0 = 4096;
  EXPECT_EQ(Popup(0), (Strings{"48000", "44100", "32000"}));  // 4000 is never offered
  // 0xFFFF is the value that stands for fixed points per octave. It narrows the offered rates:
  // 32000 disappears although it is still supported.
  app.m_fftsize0 = 0xFFFF;
  EXPECT_EQ(Popup(0), (Strings{"48000", "44100"}));
  // The custom rate comes first unless it repeats a standard one.
  app.m_srTable[10] = {37800, 1};
  EXPECT_EQ(Popup(0), (Strings{"48000", "44100"}));
  app.m_fftsize0 = 4096;
  // Back at an ordinary size the custom rate leads the list, even though 37800 is lower than two
  // of the rates after it.
  EXPECT_EQ(Popup(0), (Strings{"37800", "48000", "44100", "32000"}));
  app.m_srTable[10] = {48000, 1};
  EXPECT_EQ(Popup(0), (Strings{"48000", "44100", "32000"}));

  // The k-th item stores its rate in the mode's setting.
  Command(36222);
  // Rate commands count from 36221, so 36222 is the second item of the list above, 44100. Both the
  // mode's own setting and the rate in use take it.
  EXPECT_EQ(app.m_srRta, 44100);
  EXPECT_EQ(app.m_samplerate0, 44100);
  // In mode 2 the same ids store into m_srTransfer instead of m_srRta.
  app.m_programMode = 2;
  Command(36221);
  EXPECT_EQ(app.m_srTransfer, 48000);
  EXPECT_EQ(app.m_samplerate0, 48000);
  Command(36230);  // beyond the list: entry 0 of the table
  EXPECT_EQ(app.m_srTransfer, 4000);
}

TEST_F(FrameParams, FftPopupOffersFixedPointsPerOctaveOnlyWhereTransferModeHasThem) {
  Support({32000, 44100, 48000});
  // The extra entry depends on mode and rate together: it is offered in mode 2 at 44100, but not
  // at 32000, nor in mode 1.
  app.m_programMode = 2;
  app.m_srTransfer = app.m_samplerate0 = 44100;
  app.m_fftsize0 = 8192;
  const Strings sizes = {"32K", "16K", "8K", "4K", "2K", "1K", "512", "256", "128"};
  Strings expected = {"FPPO"};
  expected.insert(expected.end(), sizes.begin(), sizes.end());
  EXPECT_EQ(Popup(1), expected);
  Strings constants = Popup(2);
  // One fixed-points entry and nine sizes, in the same order as the size list, so an item means
  // the same in both popups.
  ASSERT_EQ(constants.size(), 10u);
  EXPECT_EQ(constants[0], "24 PPO");
  EXPECT_EQ(constants[1], "743 ms");  // 32768 / 44100
  // The time constant is size over rate: 128 / 44100 is 2.9 ms, shown rounded to 3.
  EXPECT_EQ(constants[9], "3 ms");
  app.m_srTransfer = app.m_samplerate0 = 32000;
  EXPECT_EQ(Popup(1), sizes);
  app.m_programMode = 1;
  app.m_srTransfer = 48000;
  EXPECT_EQ(Popup(1), sizes);

  // Command 36231 is the fixed points per octave; the others halve from 32768.
  app.m_programMode = 2;
  Command(36231);
  EXPECT_EQ(app.m_fftTransfer, 0xFFFF);
  EXPECT_EQ(app.m_fftsize0, 0xFFFF);
  EXPECT_EQ(Text(33087), "FPPO");
  EXPECT_EQ(Text(33090), "N / A");
  Command(36234);
  // 36232 stands for 32768 and each further id halves it: 36234 is two steps on, 8192.
  EXPECT_EQ(app.m_fftTransfer, 8192);
  app.m_programMode = 1;
  Command(36240);
  // Eight halvings of 32768 give 128. The ids do not shift in mode 1, although its popup lacks the
  // fixed-points entry and 128 stands one position higher there.
  EXPECT_EQ(app.m_fftRta, 128);
}

TEST_F(FrameParams, AveragingPopupAndKeysSetTheAveragingOfTheMode) {
  EXPECT_EQ(Popup(3), (Strings{"1", "2", "4", "8", "16", "32", "64", "128", "Inf", "Fast", "Slow", "Exp"}));
  app.m_liveChannel = 0;
  Command(36205);
  // Averaging commands count from 36201, so 36205 is the fifth item, 16.
  EXPECT_EQ(app.m_average0rta, 16);
  EXPECT_EQ(Text(1543), "16");
  EXPECT_EQ(Text(1544), "Avg");
  Command(36210);
  // The named choices are stored as numbers beyond the frame counts: "Inf" is 256, "Fast" 512 and
  // "Slow" 1024. "Fast" also sets the exponential factor.
  EXPECT_EQ(app.m_average0rta, 512);
  EXPECT_FLOAT_EQ(app.m_expFactor0, 0.125f);
  EXPECT_EQ(Text(1543), "Fast");
  app.m_bInstantaneous = 1;
  // The flag is written straight into app, so the readout changes only once the controls are
  // updated.
  frame->UpdateAllControls();
  EXPECT_EQ(Text(1543), "1");
  app.m_bInstantaneous = 0;
  // F22 is infinite averaging in either mode; F21 one frame.
  Command(33156);
  EXPECT_EQ(app.m_average0rta, 256);
  EXPECT_EQ(Text(1543), "Inf");
  app.m_programMode = 2;
  // The averaging type adds a suffix to the label in mode 2: 3 gives "Avg (V)" and 1 gives "Avg
  // (R)", as checked below.
  app.m_averageTypeT = 3;
  Command(33156);
  EXPECT_EQ(app.m_averageT, 256);
  Command(33155);
  EXPECT_EQ(app.m_averageT, 1);
  EXPECT_EQ(Text(1543), "1");
  EXPECT_EQ(Text(1544), "Avg (V)");
  app.m_averageTypeT = 1;
  Command(33158);
  EXPECT_EQ(app.m_averageT, 1024);
  EXPECT_EQ(Text(1543), "Slow");
  EXPECT_EQ(Text(1544), "Avg (R)");
}

TEST_F(FrameParams, NumberDialogsClampTheLocatorSetsFramesAndOverlap) {
  // Set 2 is the small one, so the dialogs must change the m_small values and leave the m_large
  // ones alone.
  app.m_locateSet = 2;
  app.m_smallFrames = 8;
  const short largeFrames = app.m_largeFrames;
  app.m_smallOverlap = 0.5f;
  struct Case {
    const char* typed;
    // Results are held to 1 through 100, and a fraction is cut off rather than rounded: "12.9"
    // gives 12.
    short frames;
  } frames[] = {{"0", 1}, {"250", 100}, {"-3", 1}, {"12.9", 12}};
  for (const Case& c : frames) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(EnterNumber(33093, c.typed), "Averages");
    EXPECT_EQ(app.m_smallFrames, c.frames);
  }
  EXPECT_EQ(app.m_largeFrames, largeFrames);  // the other sets keep theirs

  std::string shown;
  EXPECT_EQ(EnterNumber(33095, "100", &shown), "Overlap %");
  // Compared as a number, so the check does not depend on how many decimals the dialog shows.
  EXPECT_EQ(std::stof(shown), 50.0f);
  // The overlap is stored as a fraction with 0.0001 added. Typing 100 is held to 99, which gives
  // 0.99 + 0.0001; -5 is held to 0 and gives 0.0001; 25 gives 0.2501.
  EXPECT_NEAR(app.m_smallOverlap, 0.9901f, 1e-6);
  EnterNumber(33095, "-5");
  EXPECT_NEAR(app.m_smallOverlap, 0.0001f, 1e-6);
  EnterNumber(33095, "25");
  EXPECT_NEAR(app.m_smallOverlap, 0.2501f, 1e-6);

  // A cancelled dialog changes nothing.
  katesting::ModalHandlers modals;
  modals.on(440, [](HWND dialog) {
    katesting::SetItemText(dialog, 1627, "7");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);  // Escape
  });
  Command(33093);
  // 12 is left over from the last row of the frames table, so the cancelled 7 was not stored.
  EXPECT_EQ(app.m_smallFrames, 12);
}

TEST_F(FrameParams, ArrowsStepTheLocatorSetWithinItsLimits) {
  app.m_locateSet = 1;
  struct Case {
    UINT arrow;
    // A step is one percent, stored with the same added 0.0001: 0.5 goes down to 0.4901 and up to
    // 0.5101. At 0.005 and 0.99 the arrows leave the value as it was, without the addition.
    float before, after;
  } overlaps[] = {{1575, 0.5f, 0.4901f}, {1575, 0.005f, 0.005f}, {1574, 0.5f, 0.5101f}, {1574, 0.99f, 0.99f}};
  for (const Case& c : overlaps) {
    app.m_largeOverlap = c.before;
    Command(c.arrow);
    EXPECT_NEAR(app.m_largeOverlap, c.after, 1e-6) << c.arrow << " from " << c.before;
  }
  app.m_largeFrames = 100;
  Command(1572);
  // 1572 steps up and 1573 down, and each stops at its end of the range 1 to 100.
  EXPECT_EQ(app.m_largeFrames, 100);
  app.m_largeFrames = 1;
  Command(1573);
  EXPECT_EQ(app.m_largeFrames, 1);
  Command(1572);
  EXPECT_EQ(app.m_largeFrames, 2);

  app.m_largeFFT = 128;
  Command(1571);
  // 128 is the smallest size, so the down arrow leaves it. The up arrow doubles it to 256.
  EXPECT_EQ(app.m_largeFFT, 128);
  Command(1570);
  EXPECT_EQ(app.m_largeFFT, 256);

  Support({8000, 22050, 48000});
  app.m_largeSR = 22050;
  Command(1568);
  // The step goes to the next supported rate, passing over the unsupported ones between 22050 and
  // 48000. The two steps down at the end go back through 22050 to 8000.
  EXPECT_EQ(app.m_largeSR, 48000);
  Command(1568);
  EXPECT_EQ(app.m_largeSR, 48000);  // none above
  Command(1569);
  Command(1569);
  EXPECT_EQ(app.m_largeSR, 8000);
}

TEST_F(FrameParams, ParameterSummaryInBothLayouts) {
  app.m_programMode = 1;
  app.m_samplerate0 = 48000;
  app.m_fftsize0 = 8192;
  // With 8192 points at 48000 the time constant is 8192 / 48000 = 170.7 ms and the resolution
  // 48000 / 8192 = 5.86 Hz, both rounded in the text. FALSE ends each part with a line break; TRUE
  // joins the parts with five spaces and adds nothing after the last.
  EXPECT_EQ(std::string(frame->ParameterSummary(FALSE)), "SR: 48000\nFFT: 8K\nTC: 171 ms\nFR: 5.9 Hz\n");
  EXPECT_EQ(std::string(frame->ParameterSummary(TRUE)), "SR: 48000     FFT: 8K     TC: 171 ms     FR: 5.9 Hz");
  app.m_programMode = 2;
  app.m_bTimeWindowing = 1;
  app.m_timeWindow = 10.0;
  EXPECT_EQ(std::string(frame->ParameterSummary(FALSE)), "SR: 48000\nFFT: 8K\nTC: 171 ms\nFR: 5.9 Hz\n\tEFR: 50.0 Hz\n");
  EXPECT_EQ(std::string(frame->ParameterSummary(TRUE)),
            "SR: 48000     FFT: 8K     TC: 171 ms     FR: 5.9 Hz     \tEFR: 50.0 Hz");
  app.m_fftsize0 = 0xFFFF;
  // Time windowing is still on here, yet the EFR part is gone: with fixed points per octave it is
  // not shown.
  EXPECT_EQ(std::string(frame->ParameterSummary(FALSE)), "SR: 48000\nFFT: FPPO\nTC: N / A\nFR: 24 PP0\n");
  frame->UpdateAllControls();
  EXPECT_EQ(Text(33089), "SR: 48000\nFFT: FPPO\nTC: N / A\nFR: 24 PP0\n");
}

TEST_F(FrameParams, FftParametersDialogListsAndTakesTheChoiceAtOnce) {
  Support({32000, 44100, 48000});
  app.m_programMode = 2;
  app.m_srTransfer = app.m_samplerate0 = 48000;
  app.m_fftTransfer = app.m_fftsize0 = 4096;
  app.m_bTimeWindowing = 1;
  // Filled inside the handler, while the dialog exists, and checked after the command has
  // returned.
  Strings rates, sizes, resolutions, afterRates;
  int sizeSelected = -1;
  katesting::ModalHandlers modals;
  modals.on(463, [&](HWND dialog) {
    rates = ListItems(dialog, 1893);
    sizes = ListItems(dialog, 1894);
    resolutions = ListItems(dialog, 1896);
    sizeSelected = static_cast<int>(SendDlgItemMessageA(dialog, 1894, LB_GETCURSEL, 0, 0));
    // The user picks the first entry of the frequency resolutions.
    SendDlgItemMessageA(dialog, 1896, LB_SETCURSEL, 0, 0);
    // Setting the selection by message sends no notification to the dialog, so the test sends the
    // LBN_SELCHANGE that a user's click would cause.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1896, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1896)));
    afterRates = ListItems(dialog, 1893);
    // Closed by Cancel on purpose: the values checked below must already have been stored when the
    // selection changed.
    katesting::PressButton(dialog, IDCANCEL);
  });
  Command(33088);
  EXPECT_EQ(rates, (Strings{"48000", "44100", "32000"}));
  ASSERT_EQ(sizes.size(), 10u);
  EXPECT_EQ(sizes[0], "FPPO");
  EXPECT_EQ(sizes[1], "32K");
  // Position 4 because the fixed-points entry comes first: FPPO, 32K, 16K, 8K, 4K.
  EXPECT_EQ(sizeSelected, 4);  // 4K
  EXPECT_EQ(resolutions[0], "24 PPO");
  // The resolution is rate over size: 48000 / 32768 = 1.46 Hz, shown as 1.5.
  EXPECT_EQ(resolutions[1], "1.5 Hz");
  EXPECT_EQ(app.m_fftTransfer, 0xFFFF);
  EXPECT_EQ(app.m_fftsize0, 0xFFFF);
  // Choosing fixed points per octave also switches time windowing off, which the test had turned
  // on before opening the dialog.
  EXPECT_FALSE(app.m_bTimeWindowing);
  EXPECT_EQ(afterRates, (Strings{"48000", "44100"}));  // fixed points per octave: only the three rates
  EXPECT_FALSE(app.m_bBusy);

  // At 32000 Hz there is no fixed-points entry.
  app.m_srTransfer = app.m_samplerate0 = 32000;
  app.m_fftTransfer = app.m_fftsize0 = 4096;
  modals.on(463, [&](HWND dialog) {
    sizes = ListItems(dialog, 1894);
    resolutions = ListItems(dialog, 1896);
    katesting::PressButton(dialog, IDCANCEL);
  });
  Command(33089);
  EXPECT_EQ(sizes[0], "32K");
  // 32000 / 32768 = 0.98 Hz, shown as 1.0. It is now the first entry, as nothing stands before
  // 32K.
  EXPECT_EQ(resolutions[0], "1.0 Hz");
}

TEST_F(FrameParams, SpecialOptionsDefaultsAreStoredOnlyByOk) {
  // Start values that differ from each default checked at the end, so that a field the dialog
  // failed to store would show.
  app.m_wiBufSamples = 8192;
  app.m_numWiBufs = 10;
  app.m_wiBufsRta = 3;
  app.m_wiBufsTransfer = 9;
  std::string shownBuffers;
  int shownSize = -1;
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  modals.on(450, [&](HWND dialog) {
    shownBuffers = katesting::ItemText(dialog, 1652);
    shownSize = static_cast<int>(SendDlgItemMessageA(dialog, 1650, LB_GETCURSEL, 0, 0));
    katesting::SetItemText(dialog, 1649, "0");  // refused: the dialog stays
    katesting::PressButton(dialog, IDOK);
    // Button 1529 puts the defaults into the controls only. It also replaces the refused 0, so the
    // next OK can succeed.
    katesting::PressButton(dialog, 1529);
    EXPECT_EQ(app.m_numWiBufs, 10);  // shown, not stored
    katesting::PressButton(dialog, IDOK);
  });
  CSpecialOptionsDlg dialog(app, frame);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(shownBuffers, "10");
  EXPECT_EQ(shownSize, 3);  // 8K
  // The one message is the refusal of 0 buffers.
  EXPECT_EQ(boxes.count(), 1);
  EXPECT_EQ(app.m_numWiBufs, 35);
  EXPECT_EQ(app.m_wiBufsRta, 1);
  EXPECT_EQ(app.m_wiBufsTransfer, 4);
  EXPECT_EQ(app.m_wiBufSamples, 2048);
}

TEST_F(FrameParams, CoherenceThresholdFollowsTheSliderAndClosesOnEnter) {
  app.m_cohThreshold = 0.5001;
  int changes = 0;
  CCoherenceThresholdDlg::Open(frame, app.m_cohThreshold, [&] { ++changes; });
  CCoherenceThresholdDlg* dialog = CCoherenceThresholdDlg::Current();
  ASSERT_NE(dialog, nullptr);
  // The handle is kept because the dialog object can no longer be asked for it once the dialog has
  // closed.
  HWND hwnd = dialog->m_hWnd;
  // The threshold is shown as a whole percentage of the stored fraction, so 0.5001 reads 50 in the
  // field and on the slider.
  EXPECT_EQ(katesting::ItemText(hwnd, 1627), "50");
  EXPECT_EQ(SendDlgItemMessageA(hwnd, 1631, TBM_GETPOS, 0, 0), 50);
  CCoherenceThresholdDlg::Open(frame, app.m_cohThreshold, [&] { ++changes; });  // a second request only focuses it
  EXPECT_EQ(CCoherenceThresholdDlg::Current(), dialog);
  SendDlgItemMessageA(hwnd, 1631, TBM_SETPOS, TRUE, 0);
  // TBM_SETPOS moves the slider without telling the dialog, so the scroll message that a drag
  // would cause is sent by hand.
  SendMessageA(hwnd, WM_HSCROLL, TB_THUMBPOSITION, reinterpret_cast<LPARAM>(GetDlgItem(hwnd, 1631)));
  // Zero percent is stored as 0.0001, the same small addition that turns 75 into 0.7501 below.
  EXPECT_NEAR(app.m_cohThreshold, 0.0001, 1e-7);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(katesting::ItemText(hwnd, 1627), "0");
  katesting::SetItemText(hwnd, 1627, "75");
  // A dialog receives Enter as the IDOK command, so this stands for the key press. Pumping
  // afterwards lets the closing finish before the window is checked.
  SendMessageA(hwnd, WM_COMMAND, IDOK, 0);
  katesting::PumpPending();
  EXPECT_NEAR(app.m_cohThreshold, 0.7501, 1e-6);
  // One call for the slider and one for Enter. The second request to open the dialog added none.
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(CCoherenceThresholdDlg::Current(), nullptr);
}

}  // namespace
