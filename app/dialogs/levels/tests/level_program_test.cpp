// The level dialogs in the running program: the NC rating of the live inputs
// and its saved file, the SPL read-out options and the removal of the SPL
// calibration, the power comparator's configuration and its read-out.
#include "program_dialogs.h"
#include "pending_timed_log.h"
#include <SchemeSlots.h>
#include <kainput.h>

#include <Graphs.h>
#include <PowerComparatorDlg.h>
#include <nc_rating.h>
#include <gtest/gtest.h>
#include <ka_trace.h>
#include <spl_meter.h>
#include <win32/controls.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using LevelsInProgram = ProgramWithDialogs;

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The screen x of the first dark pixel of each run of text in the top rows
// of a control, runs apart by more than `gap` pixels.
std::vector<int> TextRunStarts(HWND control, int rows, int gap) {
  RECT client;
  ::GetClientRect(control, &client);
  std::vector<int> starts;
  int lastInk = -gap - 1;
  for (int x = 0; x < client.right; ++x) {
    bool ink = false;
    for (int y = 0; y < rows && y < client.bottom && !ink; ++y) {
      const COLORREF c = katesting::WindowPixel(control, x, y);
      ink = GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
    }
    if (!ink) continue;
    if (x - lastInk > gap) {
      POINT p{x, 0};
      ::ClientToScreen(control, &p);
      starts.push_back(p.x);
    }
    lastInk = x;
  }
  return starts;
}

void RunAnalyzerWithNoise(ProgramWithDialogs& test) {
  test.Command(CKaView::kCmdGenerate);
  test.Command(CKaView::kCmdAnalyzerOnOff);
  ASSERT_TRUE(test.app->m_bRunning);
  katesting::PumpFor(1500);
}

// An SPL calibration whose every level stands above the short alarm at once,
// and the SPL log on, a line a second.
void CalibratedInAlarmWithSplLog(FrameTestApp& a, const std::string& log) {
  a.m_engDB = 100.0f;
  a.m_alarmShortLevel = 0;
  a.m_alarmShortTime = 0;
  a.m_bSplFileEnabled = TRUE;
  a.m_splFileInterval = 1000;
  std::snprintf(a.m_splFilePath, sizeof a.m_splFilePath, "%s", log.c_str());
}

// The NC table of both inputs at 1/1 octave; a file that cannot be created
// keeps the dialog open, a good one receives the rating with the comment
// typed in the save dialog and closes it.
TEST_F(LevelsInProgram, NcRatingTableAndItsFile) {
  FrameTestApp& a = *app;
  EXPECT_FALSE(Enabled(CKaView::kCmdNcRating));  // not running
  RunAnalyzerWithNoise(*this);
  EXPECT_FALSE(Enabled(CKaView::kCmdNcRating) && a.m_xScale != 2);
  Command(CKaView::kCmdOctave1);
  ASSERT_EQ(a.m_xScale, 2);
  katesting::PumpFor(500);
  ASSERT_TRUE(Enabled(CKaView::kCmdNcRating));

  const std::string folder = test_registry::folder();
  const std::string file = folder + "/nc.txt";
  std::remove(file.c_str());
  int saves = 0;
  std::string table;
  ModalHandlers modals;
  modals.on(384, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 1339), "Meas Sig");
    EXPECT_EQ(katesting::ItemText(dialog, 1340), "Ref Sig");
    table = katesting::ItemText(dialog, 1303);
    // The level columns stand under their headings (tab stops in dialog units); the table opens with the
    // keyboard and its text selected, which is taken off to see the text's own runs.
    ::SendDlgItemMessageA(dialog, 1303, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    ::UpdateWindow(dialog);
    katesting::PumpPending();
    RECT unit{0, 0, 4, 8};
    ::MapDialogRect(dialog, &unit);
    const std::vector<int> columns = TextRunStarts(::GetDlgItem(dialog, 1303), unit.bottom * 2, unit.right);
    ASSERT_EQ(columns.size(), 3u);
    for (int k = 0; k < 2; ++k) {
      const std::vector<int> heading = TextRunStarts(::GetDlgItem(dialog, 1339 + k), unit.bottom, unit.right);
      ASSERT_FALSE(heading.empty());
      EXPECT_NEAR(columns[static_cast<size_t>(k) + 1], heading[0], unit.right / 2) << "column " << k + 2;
    }
    PressButton(dialog, 1362);
    EXPECT_EQ(a.shown.back(), "Error opening file.");
    PressButton(dialog, 1362);
  });
  modals.otherwise([&](HWND fileDialog) {
    HWND comment = katesting::FileDialogTemplateChild(fileDialog, 1260);
    ASSERT_NE(comment, nullptr);
    SetItemText(comment, 1260, "Hall B, seats empty");
    SetItemText(fileDialog, edt1, ++saves == 1 ? folder + "/missing/nc.txt" : file);
    PressButton(fileDialog, IDOK);
  });
  Command(CKaView::kCmdNcRating);
  EXPECT_EQ(saves, 2);

  const std::vector<std::string> rows = Split(table, "\r\n");
  ASSERT_EQ(rows.size(), 10u) << table;
  const char* const centres[] = {"63.0", "125.0", "250.0", "500.0", "1000.0", "2000.0", "4000.0", "8000.0"};
  for (int b = 0; b < 8; ++b) {
    const std::vector<std::string> fields = Split(rows[static_cast<size_t>(b)], "\t");
    ASSERT_EQ(fields.size(), 3u) << rows[static_cast<size_t>(b)];
    EXPECT_EQ(fields[0], centres[b]);
    EXPECT_EQ(fields[1].find("100000"), std::string::npos);
  }
  EXPECT_EQ(rows[8], "");
  EXPECT_EQ(rows[9].rfind("\t", 0), 0u);

  const std::vector<std::string> lines = Split(ReadFile(file), "\n");
  ASSERT_GE(lines.size(), 16u);
  EXPECT_EQ(lines[0], "; VEL Quentro NC Rating");
  EXPECT_EQ(lines[1].rfind("; This File Created On ", 0), 0u);
  EXPECT_EQ(lines[3], "; Comment: Hall B, seats empty");
  EXPECT_EQ(lines[5], "Freq(Hz)\tMeas Sig\tRef Sig");
  for (int b = 0; b < 8; ++b) EXPECT_EQ(lines[6 + static_cast<size_t>(b)], rows[static_cast<size_t>(b)]);
  EXPECT_EQ(lines[15], rows[9]);
}

// The calibration text and the enabled lists follow the calibration; the
// alarms are clamped at OK; the log file is kept at once even on Cancel;
// "Full Scale Calibration" removes the offset and moves the ranges with it.
TEST_F(LevelsInProgram, SplReadoutOptions) {
  FrameTestApp& a = *app;
  a.m_engDB = 94.6f;
  const std::string log = test_registry::folder() + "/spl.txt";
  katesting::MessageBoxes boxes;
  ModalHandlers modals;
  modals.on(439, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 1621), "SPL Calibration: 0 dB-FS = 94 dB SPL");
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, 1618)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, 1620)));
    SetItemText(dialog, 1006, "200");
    SetItemText(dialog, 1009, "-5");
    PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdSplReadout);
  EXPECT_EQ(boxes.count(), 0);
  EXPECT_EQ(a.m_alarmShortLevel, 180);
  EXPECT_EQ(a.m_alarmLongTime, 0);

  modals.on(439, [&](HWND dialog) {
    SetItemText(dialog, 1772, log);
    SetItemText(dialog, 1771, "7");
    SetItemText(dialog, 1006, "50");  // the interval loses focus
    ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);  // Escape
  });
  Command(CKaView::kCmdSplType);
  EXPECT_EQ(a.m_splFilePath, log);
  EXPECT_EQ(a.m_splFileInterval, 7000);
  EXPECT_EQ(a.m_alarmShortLevel, 180);

  // The log file's field takes no more than the setting keeps; a longer path put there otherwise is refused
  // with the class library's message for a bad path, and the log keeps its file rather than one cut short.
  std::string longPath = test_registry::folder() + "/";
  while (longPath.size() < sizeof a.m_splFilePath) longPath += "\xC3\xA9t\xC3\xA9/";
  LRESULT limit = 0;
  bool stayed = false;
  modals.on(439, [&](HWND dialog) {
    limit = ::SendDlgItemMessageA(dialog, 1772, EM_GETLIMITTEXT, 0, 0);
    SetItemText(dialog, 1772, longPath + "spl.txt");
    PressButton(dialog, IDOK);
    stayed = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
    ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  Command(CKaView::kCmdSplType);
  EXPECT_EQ(limit, static_cast<LRESULT>(sizeof a.m_splFilePath - 1));
  EXPECT_TRUE(stayed);
  ASSERT_EQ(boxes.count(), 1);
  EXPECT_NE(boxes.at(0).text.find("contains an incorrect path"), std::string::npos) << boxes.at(0).text;
  EXPECT_EQ(a.m_splFilePath, log);

  a.m_engDB = 100.0f;
  a.m_yNormalMin = 0.0f;
  a.m_yNormalMax = 120.0f;
  const int weight = a.m_splType;
  modals.on(439, [&](HWND dialog) {
    katesting::ChooseComboItem(dialog, 1618, weight == 0 ? "C Weight" : "A Weight");
    PressButton(dialog, 1630);
  });
  Command(CKaView::kCmdSplReadout);
  EXPECT_EQ(a.m_engDB, 0.0f);
  EXPECT_FLOAT_EQ(a.m_yNormalMin, -100.0f);
  EXPECT_FLOAT_EQ(a.m_yNormalMax, 20.0f);
  EXPECT_EQ(a.m_splType, weight);

  modals.on(439, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 1621), "Calibrated to Full Scale");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, 1618)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, 1620)));
    ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  Command(CKaView::kCmdSplReadout);
}

// Full Scale Calibration takes the SPL away: the alarm that stood is gone, the
// SPL history adds floor columns instead of the last calibrated level, and the
// SPL log, which gets no lines without a calibration, says so once instead of
// stopping silently.
TEST_F(LevelsInProgram, FullScaleCalibrationLeavesNoSplBehind) {
  FrameTestApp& a = *app;
  const std::string log = test_registry::folder() + "/spl-uncalibrated.txt";
  std::remove(log.c_str());
  CalibratedInAlarmWithSplLog(a, log);
  Command(CKaView::kCmdShowSplHistory);
  ASSERT_TRUE(a.ShowsSplHistory());
  RunAnalyzerWithNoise(*this);
  CSplMeter* meter = a.SplMeter();
  ASSERT_NE(meter, nullptr);
  ASSERT_TRUE(meter->ShortAlarm());
  ASSERT_TRUE(meter->HasReading());
  ASSERT_FALSE(ReadFile(log).empty());

  const size_t told = a.shown.size();
  ModalHandlers modals;
  modals.on(439, [&](HWND dialog) { PressButton(dialog, 1630); });
  Command(CKaView::kCmdSplReadout);
  ASSERT_EQ(a.m_engDB, 0.0f);
  katesting::PumpFor(1500);
  const std::string logged = ReadFile(log);
  katesting::PumpFor(1500);  // fixed: shows that no further line comes
  EXPECT_EQ(ReadFile(log), logged);
  EXPECT_FALSE(meter->ShortAlarm());
  EXPECT_FALSE(meter->LongAlarm());
  EXPECT_FALSE(meter->HasReading());
  const SplHistoryImage& h = app->m_pView->history.spl;
  ASSERT_GT(h.frames, 0);
  EXPECT_DOUBLE_EQ(app->m_pView->splHistoryValueAt(h.rect.right - 1), -20.0 * std::log10(a.m_maxAmplitude));
  ASSERT_EQ(a.shown.size(), told + 1);
  EXPECT_EQ(a.shown.back(), "The SPL log \"" + log + "\" is not written while the input is not calibrated for SPL.");

  // Calibrated again: the log goes on.
  a.m_engDB = 100.0f;
  a.RecalcCalibration();
  katesting::PumpFor(2500);
  EXPECT_TRUE(meter->HasReading());
  EXPECT_GT(ReadFile(log).size(), logged.size());
  EXPECT_EQ(a.shown.size(), told + 1);
  std::remove(log.c_str());
}

// Full Scale Calibration during a timed LEQ log with the SPL log on: one
// notice names both logs, and its box opens once the frame that found the
// calibration gone is analysed, not within it (the box's loop analyses further
// frames, as refreshes go on under it during the measurement). While it waits,
// the read-out has left the old alarm's colours.
TEST_F(LevelsInProgram, UncalibratedLogsToldOnceTheFrameIsDone) {
  FrameTestApp& a = *app;
  const std::string splLog = test_registry::folder() + "/spl-notice.txt";
  const std::string leqLog = test_registry::folder() + "/leq-notice.txt";
  std::remove(splLog.c_str());
  std::remove(leqLog.c_str());
  CalibratedInAlarmWithSplLog(a, splLog);
  std::snprintf(a.m_logFilePath, sizeof a.m_logFilePath, "%s", leqLog.c_str());
  RunAnalyzerWithNoise(*this);
  CSplMeter* meter = a.SplMeter();
  ASSERT_NE(meter, nullptr);
  ASSERT_TRUE(meter->ShortAlarm());
  const HWND progress = PendTimedLeqLog(a, false, 0, 60);
  a.m_bLogGenTrigger = 0;
  ASSERT_TRUE(a.IsTimedRunning(2));  // the LEQ log

  CKaInput* live = a.m_pInputs[0];
  ASSERT_NE(live, nullptr);
  CBarButton* readout = a.m_pMainFrame->Control(kRightBar, bar_id::kSplText);
  ASSERT_NE(readout, nullptr);
  const COLORREF alarm = a.m_pCurrentScheme->m_colors[scheme_slot::kShortAlarm];
  std::vector<bool> withinFrame;
  bool alarmShownUnderBox = false;
  a.whileBoxOpen = [&] {
    withinFrame.push_back(live->Analysing());
    katesting::PumpFor(1500);  // fixed: the refreshes the measurement keeps up under the box
    alarmShownUnderBox = alarmShownUnderBox || readout->m_background == alarm || readout->m_textColor == alarm;
  };
  const size_t told = a.shown.size();
  ModalHandlers modals;
  modals.on(439, [&](HWND dialog) { PressButton(dialog, 1630); });
  Command(CKaView::kCmdSplReadout);
  ASSERT_EQ(a.m_engDB, 0.0f);
  ASSERT_TRUE(katesting::PumpForUntil([&] { return a.shown.size() > told; }));
  katesting::PumpFor(1500);  // fixed: shows that no second box follows
  a.whileBoxOpen = nullptr;
  ASSERT_EQ(a.shown.size(), told + 1);
  EXPECT_EQ(a.shown.back(), "The SPL log \"" + splLog + "\" and the LEQ log \"" + leqLog +
                                "\" are not written while the input is not calibrated for SPL.");
  EXPECT_EQ(withinFrame, std::vector<bool>{false});
  EXPECT_FALSE(alarmShownUnderBox);
  a.m_timedStart = a.m_timedStop = 0;
  a.m_hTimedProgress = nullptr;
  ::DestroyWindow(progress);
  std::remove(splLog.c_str());
  std::remove(leqLog.c_str());
}

// A timed LEQ log is written whole, with its header, or not at all: a measurement that ends after Full Scale
// Calibration's notice, before any line was written, leaves no log; one that ends calibrated before its first
// interval writes the header before its cumulative values.
TEST_F(LevelsInProgram, LeqLogIsWrittenWholeOrNotAtAll) {
  FrameTestApp& a = *app;
  const std::string leqLog = test_registry::folder() + "/leq-whole.txt";
  std::remove(leqLog.c_str());
  a.m_engDB = 100.0f;
  a.m_logTimePeriod = 3600;  // no interval ends within the test
  std::snprintf(a.m_logFilePath, sizeof a.m_logFilePath, "%s", leqLog.c_str());
  RunAnalyzerWithNoise(*this);
  CSplMeter* meter = a.SplMeter();
  ASSERT_NE(meter, nullptr);
  auto measureAndEnd = [&](const std::function<void()>& during) {
    const HWND progress = PendTimedLeqLog(a, false, 0, 60);
    a.m_bLogGenTrigger = 0;
    a.m_bLeqArmed = 1;
    meter->logHeader = true;  // as the settings dialog arms it
    meter->intervalStart = w32_time(nullptr);
    katesting::PumpFor(1500);  // fixed: frames into the measurement's statistics
    EXPECT_GT(meter->whole.count, 0);
    during();
    a.m_timedStop = w32_time(nullptr) - 1;
    EXPECT_TRUE(katesting::PumpForUntil([&] { return !a.m_bLeqArmed; }));
    a.m_timedStart = a.m_timedStop = 0;
    a.m_hTimedProgress = nullptr;
    ::DestroyWindow(progress);
  };

  const size_t told = a.shown.size();
  measureAndEnd([&] {
    ModalHandlers modals;
    modals.on(439, [&](HWND dialog) { PressButton(dialog, 1630); });
    Command(CKaView::kCmdSplReadout);
    ASSERT_EQ(a.m_engDB, 0.0f);
    ASSERT_TRUE(katesting::PumpForUntil([&] { return a.shown.size() > told; }));
    EXPECT_EQ(a.shown.back(), "The LEQ log \"" + leqLog + "\" is not written while the input is not calibrated for SPL.");
  });
  EXPECT_FALSE(std::ifstream(leqLog).good()) << ReadFile(leqLog);

  a.m_engDB = 100.0f;
  a.RecalcCalibration();
  measureAndEnd([] {});
  const std::vector<std::string> lines = Split(ReadFile(leqLog), "\n");
  ASSERT_GE(lines.size(), 6u) << ReadFile(leqLog);
  EXPECT_EQ(lines[0], ";LEQ");
  EXPECT_EQ(lines[2].rfind(";Date_____", 0), 0u);
  EXPECT_EQ(lines[3], ";");
  EXPECT_EQ(lines[4], ";Cumulative Values");
  std::remove(leqLog.c_str());
}

// NC mode writes the rating of each trace the RTA shows below its headline,
// the live inputs first, in the trace's colour, as the NC table rates it;
// outside NC mode those read-outs are blank again.
TEST_F(LevelsInProgram, NcModeShowsEachInputsRating) {
  FrameTestApp& a = *app;
  RunAnalyzerWithNoise(*this);
  a.m_yNormalMin = 0.0f;  // no calibration hint
  a.m_yNormalMax = 100.0f;
  Command(CKaView::kCmdNcMode);
  ASSERT_TRUE(a.m_bNcMode);
  ASSERT_EQ(a.m_xScale, 2);
  katesting::PumpFor(800);
  CKaView* view = a.m_pView;
  Graphs* g = view->GetGraph1();
  ASSERT_TRUE(g && g->IsRta());
  int shown = 0;
  for (int t = 0, readout = 1; t < 2; ++t) {
    if (!(a.m_pTraces[t]->graphs & 1)) continue;
    ++shown;
    const std::string text = WGGetString(g->Desc(), g->Readout(readout), 0);
    double levels[kNcBands];
    ncTraceLevels(a.m_pTraces[t], levels);
    const double rating = ncRatingOf(levels);
    if (rating > 1.0) {
      ASSERT_EQ(text.rfind(" NC-", 0), 0u) << text;
      EXPECT_EQ(text.back(), ' ');
      EXPECT_NEAR(std::atoi(text.c_str() + 4), rating, 1.5) << text;
    } else {
      EXPECT_TRUE(text == " < NC-15 " || text.rfind(" NC-", 0) == 0) << text;
    }
    EXPECT_EQ(WGGetTextColor(g->Desc(), g->Readout(readout)), g->Colors()[CKaView::traceColorIndex(t)]);
    ++readout;
  }
  EXPECT_GE(shown, 1);

  Command(CKaView::kCmdNcMode);
  ASSERT_FALSE(a.m_bNcMode);
  katesting::PumpFor(500);
  for (int i = 1; i < Graphs::kReadouts; ++i) EXPECT_STREQ(WGGetString(g->Desc(), g->Readout(i), 0), " ") << i;
}

// "Calibrate Using Peak" is offered only while the RTA runs; it closes the
// options without storing them and calibrates through the RTA graph's peak:
// the calibration rises by what the user adds to the peak's level.
TEST_F(LevelsInProgram, SplReadoutCalibratesUsingThePeak) {
  FrameTestApp& a = *app;
  a.m_engDB = 0.0f;
  ModalHandlers modals;
  modals.on(439, [&](HWND dialog) {
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, 32795)));  // not running
    ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  Command(CKaView::kCmdSplReadout);
  RunAnalyzerWithNoise(*this);
  Command(CKaView::kCmdOctave3);  // banded: no narrow-band warning
  katesting::PumpFor(500);

  const BOOL peak = a.m_bMeterPeakHold;
  float level = 0.0f;
  modals.on(439, [&](HWND dialog) {
    if (!::IsWindowEnabled(::GetDlgItem(dialog, 32795))) {
      ADD_FAILURE() << "Calibrate Using Peak is disabled: running=" << a.m_bRunning << " paused=" << a.m_bPaused
                    << " rta=" << a.ShowsRta();
      ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    ::SendDlgItemMessageA(dialog, 1002, BM_SETCHECK, peak ? BST_UNCHECKED : BST_CHECKED, 0);
    PressButton(dialog, 32795);
  });
  modals.on(147, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 1406), "( Current Value From Locked Cursor )");
    level = static_cast<float>(std::atof(katesting::ItemText(dialog, 238).c_str()));
    SetItemText(dialog, 237, std::to_string(level + 94.0f));
    PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdSplReadout);
  ASSERT_EQ(modals.seen().size(), 3u);
  EXPECT_EQ(modals.seen().back(), 147u);
  EXPECT_NEAR(a.m_engDB, 94.0f, 0.02f);
  EXPECT_EQ(a.m_bMeterPeakHold, peak);  // the options were not stored
  EXPECT_EQ(a.m_bBusy, 0);
}

// The configuration shows every band's check boxes uncovered and edits the
// groups at once; the last octave has nine bands; an interval out of range
// keeps the window open. With both groups alike the read-out shows a ratio
// of 100 %.
// The rows an octave choice shows: the centres of the enabled rows, in order; a row beyond the
// octave's last band is disabled and blank and follows no enabled row.
std::vector<double> OctaveRows(HWND window, int radio) {
  PressButton(window, radio);
  std::vector<double> centres;
  for (int row = 0; row < CPowerComparatorDlg::kRows; ++row) {
    const int id = CPowerComparatorDlg::kFirstA + row;
    const std::string label = katesting::ItemText(window, id);
    if (!::IsWindowEnabled(::GetDlgItem(window, id))) {
      EXPECT_EQ(label, " ") << row;
      EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, CPowerComparatorDlg::kFirstB + row))) << row;
      continue;
    }
    EXPECT_EQ(static_cast<int>(centres.size()), row) << "an enabled row after a disabled one";
    int number = 0;
    double centre = 0;
    EXPECT_EQ(std::sscanf(label.c_str(), "(%d)  %lf", &number, &centre), 2) << label;
    EXPECT_EQ(number, row + 1) << label;
    centres.push_back(centre);
  }
  return centres;
}

// Each octave choice lists the 1/24-octave bands inside the range it names, whether the mode is
// on or off, and a tick stores the flag of the band its row shows.
void ExpectOctavesOfTheirNames(HWND window) {
  struct Octave {
    int radio;
    size_t rows;
    double low, high;  // the range the label names, as the table's centres reach it
    double first, last;
  } const octaves[] = {
      {1661, 16, 15.6, 31.25, 19.7, 30.4},      // (1) 16 Hz - 31.5 Hz: the table starts at 19.69 Hz
      {1667, 24, 1000, 2000, 1000.0, 1943.1},  // (7) 1 kHz - 2 kHz
      {1671, 9, 16000, 20200, 16000.0, 20158.7},  // (11) 16 kHz - 20.1 kHz: the table ends at 20158.7 Hz
  };
  for (const Octave& o : octaves) {
    const std::vector<double> centres = OctaveRows(window, o.radio);
    ASSERT_EQ(centres.size(), o.rows) << o.radio;
    EXPECT_NEAR(centres.front(), o.first, 0.05) << o.radio;
    EXPECT_NEAR(centres.back(), o.last, 0.05) << o.radio;
    for (double c : centres) {
      EXPECT_GE(c, o.low) << o.radio;
      EXPECT_LT(c, o.high) << o.radio;
    }
  }
}

TEST_F(LevelsInProgram, PowerComparatorConfigurationAndRatio) {
  FrameTestApp& a = *app;
  // Opened with the mode off: the bands of the mode, not those of the RTA shown (1/3 octave here).
  Command(CKaView::kCmdOctave3);
  Command(CKaView::kCmdPowerComparatorConfig);
  ASSERT_NE(app->m_pView->m_powerComparator, nullptr);
  HWND off = app->m_pView->m_powerComparator->m_hWnd;
  ExpectOctavesOfTheirNames(off);
  ::SendMessageA(off, WM_COMMAND, IDCANCEL, 0);
  katesting::PumpPending();
  ASSERT_EQ(app->m_pView->m_powerComparator, nullptr);

  Command(CKaView::kCmdPowerCompareMode);
  ASSERT_TRUE(a.m_bPowerComparatorMode);
  RunAnalyzerWithNoise(*this);
  Command(CKaView::kCmdPowerComparatorConfig);
  CPowerComparatorDlg* dialog = app->m_pView->m_powerComparator;
  ASSERT_NE(dialog, nullptr);
  HWND window = dialog->m_hWnd;
  Command(CKaView::kCmdPowerComparatorConfig);  // focuses the one open
  EXPECT_EQ(app->m_pView->m_powerComparator, dialog);

  // Every band's two check boxes stand clear of the other controls.
  for (int id = 1672; id <= 1719; ++id) EXPECT_EQ(katesting::ControlsOver(window, id), std::vector<int>{}) << id;

  ExpectOctavesOfTheirNames(window);
  PressButton(window, 1671);  // 16 kHz - 20.1 kHz: row 1 is 16 kHz, band 232 of the mode's trace
  const CKaTrace* live = a.m_pTraces[a.m_liveChannel ? 1 : 0];
  ASSERT_GT(live->numPoints, 232);
  EXPECT_NEAR(live->x[232], 16000.0, 0.05);
  PressButton(window, 1672);
  EXPECT_EQ(a.m_powerGroupA[232], 1);
  EXPECT_EQ(::IsDlgButtonChecked(window, 1672), static_cast<UINT>(BST_CHECKED));
  PressButton(window, 1745);
  EXPECT_EQ(a.m_powerDisplayType, 1);
  PressButton(window, 1744);
  EXPECT_EQ(a.m_powerDisplayType, 0);

  katesting::MessageBoxes boxes;
  SetItemText(window, 1746, "500");
  ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(boxes.count(), 1);
  EXPECT_TRUE(::IsWindow(window));
  SetItemText(window, 1746, "2");
  ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
  katesting::PumpPending();
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(app->m_pView->m_powerComparator, nullptr);
  EXPECT_EQ(a.m_powerFileInterval, 2000);

  for (int band = 0; band < 300; ++band) a.m_powerGroupA[band] = a.m_powerGroupB[band] = 1;
  katesting::PumpFor(1000);
  CBarButton* readout = app->m_pMainFrame->Control(kRightBar, bar_id::kSplText);
  ASSERT_NE(readout, nullptr);
  CString text;
  readout->GetWindowText(text);
  EXPECT_STREQ(static_cast<const char*>(text), "100 %");
}

}  // namespace

namespace {

// Note identification toggles the keyboard setting (not in impulse mode); the
// volume control reports that this system has no volume program.
TEST_F(LevelsInProgram, NoteIdAndVolumeControl) {
  FrameTestApp& a = *app;
  const BOOL piano = a.m_bPiano;
  ASSERT_TRUE(Enabled(CKaView::kCmdNoteId));
  Command(CKaView::kCmdNoteId);
  EXPECT_EQ(a.m_bPiano, !piano);
  Command(CKaView::kCmdNoteId);
  EXPECT_EQ(a.m_bPiano, piano);
  a.m_bImpulse = 1;
  EXPECT_FALSE(Enabled(CKaView::kCmdNoteId));
  a.m_bImpulse = 0;

  const size_t shown = a.shown.size();
  Command(CKaView::kCmdVolumeControl);
  ASSERT_EQ(a.shown.size(), shown + 1);
  EXPECT_EQ(a.shown.back(), "Cannot find volume application.");
}

}  // namespace
