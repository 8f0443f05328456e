/*
 * Checks the questions the application object answers about its own state, among them which graphs
 * are shown, which reference is active, how averages and windows are chosen and how zooms follow
 * each other. The tests set public fields directly and read the result. A recording peer takes the
 * place of the view: it answers what the application asks about traces and logs what it is told,
 * in order. Mode 2 turns many queries from the spectrum fields to the transfer ones. Later checks
 * in a test often build on the state left by earlier ones.
 */
#include "app_fixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

struct ViewPeers : CKaAppPeers {
  std::set<int> usable;
  std::set<int> inMagnitude;
  std::vector<std::string> calls;
  BOOL pending = 0;
  // Starts at a value no scheme colour takes, since a COLORREF from RGB has a zero top byte.
  COLORREF refColor = 0xFFFFFFFF;
  BOOL HasView() override { return TRUE; }
  BOOL IsTraceUsable(int i) override { return usable.count(i) != 0; }
  // Answered from the same set as IsTraceUsable, so these tests cannot show which of the two a
  // query asked.
  BOOL IsTraceFlaggedAndBound(int i) override { return usable.count(i) != 0; }
  BOOL IsTraceInMagnitudeGraph(int i) override { return inMagnitude.count(i) != 0; }
  BOOL IsTimedSpectrumLogPending() override { return pending; }
  void RtaDrawingStatus(int u, int l, int t) override {
    // The three numbers are joined without separators: "status 601" is 6 above, 0 below and 1 as
    // the third argument.
    calls.push_back("status " + std::to_string(u) + std::to_string(l) + std::to_string(t));
  }
  void SwapGraphContents() override { calls.push_back("swap"); }
  void UpdateActiveRefColor(COLORREF c) override { refColor = c; }
  void ResetCursors() override { calls.push_back("cursors"); }
  void UpdateTitle() override { calls.push_back("title"); }
  void UpdateDeviceFilters() override { calls.push_back("filters"); }
};

class StateQueries : public AppFixture {
protected:
  // The peer is attached after the settings are loaded, so nothing that happens during loading
  // ends up in its log.
  void SetUp() override {
    AppFixture::SetUp();
    app.SelectConfig("Q");
    app.LoadSettings();
    app.SetPeers(&peers);
  }
  ViewPeers peers;
};

TEST_F(StateQueries, ToggleGraphTypeInSpectrumMode) {
  app.m_specPane[0] = 1;
  app.m_specPane[1] = 2;
  EXPECT_EQ(app.ToggleGraphType(1), 1);  // RTA removed, spectrograph moves up
  EXPECT_EQ(app.m_specPane[0], 2);
  EXPECT_EQ(app.m_specPane[1], 0);
  EXPECT_EQ(peers.calls, (std::vector<std::string>{"swap", "status 200"}));

  app.m_specPane[0] = 1;
  app.m_specPane[1] = 2;
  peers.calls.clear();
  EXPECT_EQ(app.ToggleGraphType(2), 1);  // spectrograph removed
  EXPECT_EQ(app.m_specPane[1], 0);
  app.m_specPane[1] = 2;
  EXPECT_EQ(app.ToggleGraphType(3), 1);  // SPL history in place of the spectrograph
  EXPECT_EQ(app.m_specPane[0], 1);
  EXPECT_EQ(app.m_specPane[1], 3);
  app.m_specPane[1] = 0;
  peers.calls.clear();
  // Removing the last graph would leave the window empty, so the call answers 0 and the view hears
  // nothing.
  EXPECT_EQ(app.ToggleGraphType(1), 0);  // the only graph stays
  EXPECT_EQ(app.m_specPane[0], 1);
  EXPECT_TRUE(peers.calls.empty());

  app.m_programMode = 2;
  app.m_xferPane[0] = 5;
  app.m_xferPane[1] = 6;
  EXPECT_EQ(app.ToggleGraphType(5), 1);  // the plot library hears first in transfer mode
  EXPECT_EQ(peers.calls, (std::vector<std::string>{"status 601", "swap"}));
  app.m_bImpulse = 1;
  EXPECT_EQ(app.ToggleGraphType(6), 0);
}

TEST_F(StateQueries, DisplayPredicates) {
  // The spectrograph and history results are masks, 1 for the upper pane and 2 for the lower:
  // panes 2,2 give 3 for the spectrograph, and 2,3 give 1 and 2.
  struct Case { BYTE upper, lower; int rta, spectro, history, graphs, onlyHistory; };
  const Case cases[] = {
      {1, 0, 1, 0, 0, 1, 0}, {1, 2, 1, 2, 0, 2, 0}, {2, 0, 0, 1, 0, 1, 1},
      {3, 0, 0, 0, 1, 1, 1}, {2, 3, 0, 1, 2, 2, 1}, {2, 2, 0, 3, 0, 2, 0},
  };
  for (const Case& c : cases) {
    app.m_specPane[0] = c.upper;
    app.m_specPane[1] = c.lower;
    EXPECT_EQ(app.ShowsRta(), c.rta);
    EXPECT_EQ(app.ShowsSpectrograph(), c.spectro);
    EXPECT_EQ(app.ShowsSplHistory(), c.history);
    EXPECT_EQ(app.GetNumGraphs(), c.graphs);
    EXPECT_EQ(app.ShowsOnlyHistory(), c.onlyHistory) << int(c.upper) << int(c.lower);
  }
  app.m_bImpulse = 1;
  EXPECT_EQ(app.ShowsSpectrograph(), 0);
  EXPECT_EQ(app.GetNumGraphs(), 2);
  app.m_bImpulse = 0;
  app.m_programMode = 2;
  EXPECT_EQ(app.ShowsMagnitude(), 1);
  EXPECT_EQ(app.ShowsRta(), 0);
  EXPECT_EQ(app.IsCoherenceThresholdOn(), 0);
  app.m_cohThreshold = 0.5;
  EXPECT_EQ(app.IsCoherenceThresholdOn(), 1);
  EXPECT_EQ(app.GetLiveTraceIndex(), 1);
  app.m_bTimeWindowing = 1;
  // Trace 7 is the answer only with time windowing on and selected and a real FFT size. With
  // 0xFFFF, fixed points per octave, it goes back to trace 1.
  app.m_fftTransfer = 16384;
  app.m_bTimeWindowSelected = 1;
  EXPECT_EQ(app.GetLiveTraceIndex(), 7);
  app.m_fftTransfer = 0xFFFF;
  EXPECT_EQ(app.GetLiveTraceIndex(), 1);
  // 18 - 36 * 0.125 = 13.5.
  EXPECT_FLOAT_EQ(app.GetTransferLabelY(), 18 - 36 * 0.125f);
}

TEST_F(StateQueries, ActiveReference) {
  peers.usable = {0, 1, 3, 8};
  app.m_mruSpec[0] = 8;
  app.m_mruSpec[1] = 0;
  app.m_mruSpec[2] = 1;
  app.m_mruSpec[3] = 3;
  app.m_bRunning = 0;
  // The list is walked from the most recent: 8 is a companion, 0 and 1 are live but stopped, so 3
  // is the first that counts. Once running, 0 comes first.
  EXPECT_EQ(app.GetActiveRef(), 3);  // companions and stopped live traces do not count
  app.m_bRunning = 1;
  EXPECT_EQ(app.GetActiveRef(), 0);
  peers.usable = {8};
  EXPECT_EQ(app.GetActiveRef(), -1);

  peers.usable = {0, 1, 3, 8};
  app.SetActiveRef(3);
  EXPECT_EQ(std::vector<short>(app.m_mruSpec, app.m_mruSpec + 5), (std::vector<short>{3, 8, 0, 1, 4}));
  EXPECT_EQ(peers.refColor, app.m_pCurrentScheme->m_colors[3]);
  // Reset so that the check below proves the view was told the colour again, although the order
  // did not change.
  peers.refColor = 0;
  app.SetActiveRef(3);  // already first: only recoloured
  EXPECT_EQ(app.m_mruSpec[1], 8);
  EXPECT_EQ(peers.refColor, app.m_pCurrentScheme->m_colors[3]);
  app.SetActiveRef(15);  // not in the list
  EXPECT_EQ(app.m_mruSpec[0], 3);

  app.m_bTrackPeak = 1;
  EXPECT_EQ(app.IsTrackingPeak(), 0);  // the active reference is a stored trace
  app.SetActiveRef(1);
  EXPECT_EQ(app.IsTrackingPeak(), 1);
  app.m_liveChannel = 1;
  EXPECT_EQ(app.GetActiveRefColor(), app.m_pCurrentScheme->m_colors[1]);
  app.m_programMode = 2;
  app.m_mruXfer[0] = 7;
  peers.usable.insert(7);
  EXPECT_EQ(app.GetActiveRefColor(), app.m_pCurrentScheme->m_colors[16]);
}

TEST_F(StateQueries, CoherenceTrace) {
  app.m_programMode = 2;
  app.m_bCohTrace = 1;
  peers.inMagnitude = {1, 4};
  peers.usable = {4};
  EXPECT_EQ(app.GetCoherenceTraceIndex(1), 1);
  // With the live trace hidden, the recent list decides: 1 is passed over and 4 is both usable and
  // in the magnitude graph.
  app.m_bShowLiveTransfer = 0;
  app.m_mruXfer[0] = 1;
  app.m_mruXfer[1] = 4;
  EXPECT_EQ(app.GetCoherenceTraceIndex(1), 4);
  app.m_bForceLiveCoherence = 0;
  EXPECT_EQ(app.IsCoherenceTraceShown(), 1);
  peers.usable.clear();
  EXPECT_EQ(app.IsCoherenceTraceShown(), 0);
}

TEST_F(StateQueries, ImpulseAxis) {
  // The expected shifts fit the smaller of fft / 1000 and rate / 500, cut to a whole number: 65536
  // gives 65, while 262144 at 48000 is held to 96. With the shift off the result is 0.
  struct Case { int set; LONG rate; LONG fft; BOOL shift; int expected; };
  const Case cases[] = {
      {2, 48000, 65536, 1, 65}, {2, 48000, 262144, 1, 96}, {2, 48000, 262144, 0, 0}, {0, 44100, 131072, 1, 88},
  };
  for (const Case& c : cases) {
    app.m_locateSet = c.set;
    app.m_smallSR = app.m_largeSR = c.rate;
    app.m_smallFFT = app.m_largeFFT = c.fft;
    app.m_bImpulseShift = c.shift;
    EXPECT_EQ(app.GetImpulseShift(), c.expected) << c.fft;
  }
  // Set 3 reads its own rate and size. 48000 points at 48000 Hz last 1000 ms, and a margin of 5
  // percent on each side gives -50 to 1050.
  app.m_locateSet = 3;
  app.m_srImpulse = 48000;
  app.m_fftImpulse = 48000;
  app.m_bImpulseShift = 0;
  double start = 0, end = 0;
  app.GetImpulseTimeRange(&start, &end);
  EXPECT_DOUBLE_EQ(start, -50.0);
  EXPECT_DOUBLE_EQ(end, 1050.0);
  EXPECT_EQ(app.GetLocateFrames(), 3);
  EXPECT_FLOAT_EQ(app.GetLocateOverlap(), 0.5f);
}

TEST_F(StateQueries, AveragingAndWindows) {
  EXPECT_EQ(app.SetAverage(0, 512), 0);
  EXPECT_EQ(app.m_average0rta, 512);
  EXPECT_FLOAT_EQ(app.m_expFactor0, 0.125f);
  EXPECT_EQ(app.SetAverage(2, 1024), 0);
  EXPECT_FLOAT_EQ(app.m_expFactorT, 1.0f);
  // For a count of 8 the factor is 2 / 8 = 0.25. The settings 512 and 1024 do not follow that rule
  // and give 0.125 and 1.
  EXPECT_EQ(app.SetAverage(1, 8), 0);
  EXPECT_FLOAT_EQ(app.m_expFactor1, 0.25f);
  // While a timed log is pending the change is refused with a nonzero result, and both the count
  // and the factor keep their old values.
  peers.pending = 1;
  EXPECT_NE(app.SetAverage(1, 512), 0);
  EXPECT_EQ(app.m_average1rta, 8);
  EXPECT_FLOAT_EQ(app.m_expFactor1, 0.25f);

  app.m_window = 5;
  app.m_windowSave = 5;
  app.m_xScale = 0;
  app.CheckBandWindow();
  EXPECT_EQ(app.m_window, 5);
  // On this scale the window is forced to 2, but m_windowSave keeps the user's 5. Only with the
  // narrowband RTA off is the saved value changed as well.
  app.m_xScale = 3;
  app.CheckBandWindow();
  EXPECT_EQ(app.m_window, 2);
  EXPECT_EQ(app.m_windowSave, 5);
  app.m_bNarrowbandRta = 0;
  app.m_xScale = 0;
  app.CheckBandWindow();
  EXPECT_EQ(app.m_windowSave, 2);
  app.m_programMode = 2;
  app.SetWindowType(7);
  EXPECT_EQ(app.m_windowTrans, 7);
  EXPECT_EQ(app.GetWindowType(), 7);
}

TEST_F(StateQueries, ZoomFollowing) {
  app.m_xZoomMin = 100;
  app.m_xZoomMax = 200;
  app.m_controlMin = 300;
  app.m_controlMax = 400;
  app.SyncFollowZooms(1, 0, 1, 0);  // the RTA takes the control range, then everything follows the RTA
  EXPECT_FLOAT_EQ(app.m_xZoomMin, 300);
  EXPECT_FLOAT_EQ(app.m_spectroMaxY, 400);
  EXPECT_FLOAT_EQ(app.m_controlMax, 400);
  app.m_bSpecFollowsRta = 0;
  // This 1 would appear in m_xZoomMin if the spectrograph still drove the RTA. With the link off,
  // the RTA keeps 300.
  app.m_spectroMinY = 1;
  app.SyncFollowZooms(0, 1, 0, 0);
  EXPECT_FLOAT_EQ(app.m_xZoomMin, 300);
  app.m_phaseZoomMin = 55;
  app.SyncFollowZooms(1, 1, 0, 0);  // the transfer zoom takes the phase zoom
  EXPECT_FLOAT_EQ(app.m_transferZoomMin, 55);
}

TEST(SizeTexts, ParseAndFormat) {
  struct Case { const char* text; LONG value; };
  // Only a capital K multiplies by 1024, and text after it is ignored. Formatting drops the
  // remainder, so 1536 becomes "1K" and does not survive a round trip.
  for (const Case& c : {Case{"64K", 65536}, Case{"100", 100}, Case{"64k", 64}, Case{"2Kbytes", 2048}, Case{"", 0}})
    EXPECT_EQ(CKaApp::ParseSizeK(c.text), c.value) << c.text;
  struct Out { unsigned long value; const char* text; };
  for (const Out& o : {Out{1536, "1K"}, Out{1023, "1023"}, Out{65536, "64K"}}) {
    CString text;
    CKaApp::FormatSizeK(o.value, text);
    EXPECT_STREQ(text, o.text);
  }
}

TEST_F(StateQueries, CursorsAndDeviceStatusGoToTheView) {
  app.ClearGraphCursors();
  EXPECT_TRUE(peers.calls.empty());
  app.m_bFreeCursor = 1;
  app.ClearGraphCursors();
  EXPECT_EQ(app.m_bFreeCursor, 0);
  app.updateEqStatus(0);
  app.updateEqStatus(1);
  EXPECT_EQ(peers.calls, (std::vector<std::string>{"cursors", "filters", "title", "filters"}));
}

TEST_F(StateQueries, RegisterLabel) {
  CString text;
  app.GetRefRegisterLabel(text);
  EXPECT_STREQ(text, "");
  app.m_refGroup = 2;
  // The selection is kept per group and counts from 0, so group 2 with slot 3 reads "C4".
  app.m_refSelected[2] = 3;
  app.GetRefRegisterLabel(text);
  EXPECT_STREQ(text, "C4");
}

}  // namespace
