// Timed measurements in the running program: armed through the settings
// dialog, watched and cancelled through the progress window, reported through
// the LEQ report dialog, and the clock options of the top bar.
#include "program_dialogs.h"

#include <gtest/gtest.h>
#include <katesting/text_rules.h>
#include <ref_register.h>
#include <win32/crt.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TimedInProgram = ProgramWithDialogs;

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

bool Visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != 0; }

void SetSpan(HWND dialog, int first, const char* h, const char* m, const char* s) {
  SetItemText(dialog, first, h);
  SetItemText(dialog, first + 1, m);
  SetItemText(dialog, first + 2, s);
}

// Each kind of measurement shows its own group of the settings in the same place: in each, every text as drawn
// keeps the text rules.
TEST_F(TimedInProgram, SettingsTextsKeepTheTextRulesForEveryKind) {
  ModalHandlers modals;
  modals.on(465, [&](HWND dialog) {
    for (int kind : {1427, 1922, 1923}) {
      PressButton(dialog, kind);
      const katesting::TextFindings found = katesting::CheckDialogTexts(dialog, katesting::NameOfDialog(dialog));
      EXPECT_EQ(found.faults, std::vector<std::string>{}) << "kind " << kind;
    }
    PressButton(dialog, IDCANCEL);
  });
  Command(CKaView::kCmdTimedLeqSettings);
  EXPECT_EQ(modals.seen().size(), 1u);
}

// A spectrum log armed by the settings dialog runs in its window with the
// progress window counting, ends by itself, and the LEQ report built from
// its log has the cumulative form, stamped with the log's last line.
TEST_F(TimedInProgram, SpectrumLogFromTheDialogThenItsReport) {
  FrameTestApp& a = *app;
  const std::string log = test_registry::folder() + "/concert.txt";
  const std::string report = test_registry::folder() + "/concert-report.txt";
  std::remove(log.c_str());
  std::remove(report.c_str());
  a.m_fftRta = 8192;
  Command(CKaView::kCmdGenerate);  // pink noise on the loopback card
  ASSERT_TRUE(a.m_bGenerating);
  ASSERT_TRUE(Enabled(CKaView::kCmdTimedLeqSettings));

  ModalHandlers modals;
  modals.on(465, [&](HWND dialog) {
    // A period typed with seconds in the timed average (1 min 30 s) ...
    PressButton(dialog, 1427);
    SetSpan(dialog, 1910, "00", "01", "30");
    SetItemText(dialog, 1910, "00");  // the period's seconds lose focus
    EXPECT_EQ(katesting::ItemText(dialog, 1911), "01");
    EXPECT_EQ(katesting::ItemText(dialog, 1912), "30");
    // ... becomes two minutes in the LEQ log, which shows its weighting and
    // takes no seconds for its period.
    PressButton(dialog, 1922);
    EXPECT_TRUE(Visible(dialog, 1934));
    EXPECT_FALSE(Visible(dialog, 1918));
    EXPECT_EQ(katesting::ItemText(dialog, 1911), "02");
    EXPECT_EQ(katesting::ItemText(dialog, 1912), "00");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, 1912)));
    // The spectrum log at 1/3 octave for five seconds, at once.
    PressButton(dialog, 1923);
    EXPECT_TRUE(Visible(dialog, 1927));
    EXPECT_FALSE(Visible(dialog, 1934));
    PressButton(dialog, 1928);
    SetSpan(dialog, 1903, "00", "00", "00");
    SetSpan(dialog, 1910, "00", "00", "01");
    SetSpan(dialog, 1913, "00", "00", "05");
    SetItemText(dialog, 1925, log);
    SetItemText(dialog, 1903, "00");
    // 6 rows of 36 bands of 7 characters and 12 more, at least 1024 bytes.
    EXPECT_EQ(katesting::ItemText(dialog, 1954), "Estimated File Size:  1 KB");
    PressButton(dialog, 1943);
  });
  Command(CKaView::kCmdTimedLeqSettings);
  ASSERT_EQ(modals.seen().size(), 1u);
  const time_t armed = w32_time(nullptr);
  EXPECT_EQ(a.m_timedStart, armed);
  EXPECT_EQ(a.m_timedStop, armed + 5);
  EXPECT_EQ(a.m_logCurrentType, 3);
  EXPECT_EQ(a.m_xScale, 3);
  EXPECT_TRUE(a.m_bRunning);
  EXPECT_STREQ(a.m_logFilePath, log.c_str());
  ASSERT_NE(a.m_hTimedProgress, nullptr);
  HWND progress = a.m_hTimedProgress;
  EXPECT_FALSE(Enabled(CKaView::kCmdTimedLeqSettings));  // refused while it runs

  katesting::PumpFor(1500);
  EXPECT_EQ(katesting::ItemText(progress, 1983).rfind("A timed measurement is in progress.", 0), 0u);
  EXPECT_EQ(katesting::ItemText(progress, 1982).rfind("[Time remaining:  00:00:0", 0), 0u);
  katesting::PumpFor(6000);
  EXPECT_EQ(a.m_timedStart, 0);
  EXPECT_EQ(a.m_hTimedProgress, nullptr);
  EXPECT_FALSE(::IsWindow(progress));

  const std::vector<std::string> logLines = Lines(log);
  ASSERT_GE(logLines.size(), 5u);
  EXPECT_EQ(logLines[0], ";Spectrum");
  const size_t bands = Fields(logLines[1]).size() - 2;
  EXPECT_GE(bands, 30u);  // 1/3 octave over the audio band
  for (size_t i = 2; i < logLines.size(); ++i) EXPECT_EQ(Fields(logLines[i]).size(), bands + 2) << logLines[i];

  modals.on(466, [&](HWND dialog) {
    SetItemText(dialog, 1973, log);
    SetItemText(dialog, 1927, report);
    PressButton(dialog, 1038);  // L10
    PressButton(dialog, 1978);
  });
  Command(CKaView::kCmdLeqReportFromFile);
  EXPECT_TRUE(a.m_bReportIsL10);
  EXPECT_EQ(a.m_reportLogFile, log);

  const std::vector<std::string> lines = Lines(report);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], ";");
  EXPECT_EQ(lines[1], ";Cumulative Values");
  EXPECT_EQ(lines[2], ";Date_____\tTime____\tLAEQ\tLCEQ\tLEQ\tLAMin\tLCMin\tLMin\tLAMax\tLCMax\tLMax\tLA10\tLC10\tL10");
  const std::vector<std::string> row = Fields(lines[3]);
  ASSERT_EQ(row.size(), 14u) << lines[3];
  EXPECT_EQ(row[0] + "\t" + row[1], logLines.back().substr(0, 19));
  for (int w = 0; w < 3; ++w) {
    const double leq = std::atof(row[2 + w].c_str()), low = std::atof(row[5 + w].c_str()),
                 high = std::atof(row[8 + w].c_str());
    EXPECT_LE(low, leq + 0.05) << lines[3];
    EXPECT_LE(leq, high + 0.05) << lines[3];
    EXPECT_GT(leq, -100.0) << lines[3];
  }
}

// Cancel Measurement asks first; OK with "Do Not Show This Warning Again"
// ends the pending measurement and the next tick closes the window.
TEST_F(TimedInProgram, CancelMeasurementAsksThenEnds) {
  FrameTestApp& a = *app;
  a.m_bNoWarnStopTimed = 0;
  ModalHandlers modals;
  modals.on(465, [&](HWND dialog) {
    PressButton(dialog, 1427);
    SetSpan(dialog, 1903, "00", "01", "00");
    SetItemText(dialog, 1917, "Soundcheck");
    PressButton(dialog, 1943);
  });
  Command(CKaView::kCmdTimedLeqSettings);
  ASSERT_NE(a.m_hTimedProgress, nullptr);
  EXPECT_TRUE(a.m_bRefAverageArmed);
  EXPECT_EQ(a.m_timedStop, a.m_timedStart + a.m_logTimePeriod);
  HWND progress = a.m_hTimedProgress;
  katesting::PumpFor(1200);
  EXPECT_EQ(katesting::ItemText(progress, 1983).rfind("A timed measurement is pending.", 0), 0u);
  EXPECT_EQ(katesting::ItemText(progress, 1982).rfind("[The timed measurement will begin in:  00:00:5", 0), 0u);

  PressButton(progress, 2002);
  EXPECT_TRUE(Visible(progress, 1256));
  EXPECT_FALSE(Visible(progress, 2002));
  PressButton(progress, 2000);  // let it continue
  EXPECT_TRUE(Visible(progress, 2002));
  EXPECT_NE(a.m_timedStart, 0);

  PressButton(progress, 2002);
  PressButton(progress, 1038);
  PressButton(progress, 2001);
  EXPECT_TRUE(a.m_bNoWarnStopTimed);
  EXPECT_EQ(a.m_timedStart, 0);
  EXPECT_FALSE(a.m_bRefAverageArmed);
  katesting::PumpFor(1200);
  EXPECT_EQ(a.m_hTimedProgress, nullptr);
  EXPECT_FALSE(::IsWindow(progress));
}

// A timed average into a register that holds a trace asks first: "No"
// keeps the settings open and arms nothing; "Yes" with "Do Not Show This
// Warning Again" arms it and keeps the choice, so the next start asks no more.
TEST_F(TimedInProgram, TimedAverageWarnsBeforeOverwritingAReference) {
  FrameTestApp& a = *app;
  a.m_bNoWarnRegOverwrite = 0;
  RefHeader h;
  h.sampleRate = 48000;
  h.fftSize = 1024;
  h.channelMode = 1;
  std::vector<double> m(513, -40.0);
  ASSERT_EQ(a.m_refRegisters[0][5].SetData(1, h, "None", nullptr, m.data(), nullptr, nullptr), 1);

  ModalHandlers modals;
  int warnings = 0;
  modals.on(472, [&](HWND warning) {
    if (++warnings == 1) {
      PressButton(warning, IDCANCEL);  // "No"
      return;
    }
    PressButton(warning, 1608);
    PressButton(warning, IDOK);  // "Yes"
  });
  modals.on(465, [&](HWND dialog) {
    PressButton(dialog, 1427);
    katesting::ChooseComboItem(dialog, 1918, "B2");
    SetSpan(dialog, 1903, "00", "01", "00");
    PressButton(dialog, 1943);
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(::IsWindowVisible(dialog));
    EXPECT_EQ(a.m_timedStart, 0);
    EXPECT_FALSE(a.m_bNoWarnRegOverwrite);
    PressButton(dialog, 1943);
  });
  Command(CKaView::kCmdTimedLeqSettings);
  EXPECT_EQ(warnings, 2);
  EXPECT_TRUE(a.m_bNoWarnRegOverwrite);
  EXPECT_TRUE(a.m_bRefAverageArmed);
  EXPECT_EQ(a.m_targetRegister, 5);
  ASSERT_NE(a.m_hTimedProgress, nullptr);
  PressButton(a.m_hTimedProgress, 2002);  // no warning asked for
  if (Visible(a.m_hTimedProgress, 2001)) PressButton(a.m_hTimedProgress, 2001);

  modals.on(465, [&](HWND dialog) {
    PressButton(dialog, 1427);
    katesting::ChooseComboItem(dialog, 1918, "B2");
    PressButton(dialog, 1943);
  });
  Command(CKaView::kCmdTimedLeqSettings);
  EXPECT_EQ(warnings, 2);
  EXPECT_TRUE(a.m_bRefAverageArmed);
}

// A file that is not a spectrum log is refused with a message, the dialog
// stays open and no report file is made; an unreadable log is named.
TEST_F(TimedInProgram, ReportRefusesWhatIsNotASpectrumLog) {
  FrameTestApp& a = *app;
  const std::string log = test_registry::folder() + "/notes.txt";
  const std::string report = test_registry::folder() + "/never.txt";
  std::remove(report.c_str());
  std::ofstream(log) << ";LEQ\n;Date_____\tTime____\tLEQ\n";
  ModalHandlers modals;
  modals.on(466, [&](HWND dialog) {
    SetItemText(dialog, 1973, log);
    SetItemText(dialog, 1927, report);
    const size_t before = a.shown.size();
    PressButton(dialog, 1978);
    ASSERT_EQ(a.shown.size(), before + 1);
    EXPECT_EQ(a.shown.back(), log + " is not a spectrum log file.");
    SetItemText(dialog, 1973, log + ".missing");
    PressButton(dialog, 1978);
    EXPECT_EQ(a.shown.back(), "Unable to open " + log + ".missing");
    PressButton(dialog, IDCANCEL);
  });
  Command(CKaView::kCmdLeqReportFromFile);
  EXPECT_EQ(w32_access(report.c_str(), 0), -1);
}

// "Create LEQ report from log file" closes the settings before the report
// opens: the report stands alone on the screen.
TEST_F(TimedInProgram, ReportFromTheSettingsLeavesNoSettingsBehind) {
  ModalHandlers modals;
  HWND settings = nullptr;
  bool settingsShown = true;
  modals.on(465, [&](HWND dialog) {
    settings = dialog;
    PressButton(dialog, 1932);
  });
  modals.on(466, [&](HWND report) {
    settingsShown = ::IsWindow(settings) && ::IsWindowVisible(settings);
    EXPECT_TRUE(::IsWindowVisible(report));
    PressButton(report, IDCANCEL);
  });
  Command(CKaView::kCmdTimedLeqSettings);
  ASSERT_EQ(modals.seen().size(), 2u);
  EXPECT_FALSE(settingsShown);
}

// The clock options: count down to a time, then back to the time of day.
TEST_F(TimedInProgram, ClockOptionsSetTheClock) {
  FrameTestApp& a = *app;
  ModalHandlers modals;
  modals.on(443, [&](HWND dialog) {
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, 1633)));
    PressButton(dialog, 1636);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, 1633)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, 1639)));
    PressButton(dialog, 1638);
    PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdClockOptions);
  EXPECT_EQ(a.m_clockMode, 1);
  EXPECT_TRUE(a.m_bShowSeconds);
  EXPECT_LE(std::labs(static_cast<long>(a.m_clockTarget - w32_time(nullptr))), 1L);
}

// The stored default file name, one blank, shows as an empty field: a name typed after a click into it is
// the name the log is written to, without a blank before it.
TEST_F(TimedInProgram, StoredBlankFileNameShowsAsNone) {
  FrameTestApp& a = *app;
  std::snprintf(a.m_logFilePath, sizeof a.m_logFilePath, "%s", " ");
  const std::string log = test_registry::folder() + "/typed.txt";
  std::string shown = "?";
  ModalHandlers modals;
  modals.on(465, [&](HWND dialog) {
    PressButton(dialog, 1923);  // spectrum log
    shown = katesting::ItemText(dialog, 1925);
    // Typed where a click after the field's text puts the caret.
    HWND field = ::GetDlgItem(dialog, 1925);
    ::SendMessageA(field, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    ::SendMessageA(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(log.c_str()));
    PressButton(dialog, 1943);
    if (::IsWindow(dialog) && ::IsWindowVisible(dialog)) PressButton(dialog, IDCANCEL);
  });
  a.shown.clear();
  Command(CKaView::kCmdTimedLeqSettings);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(a.shown, std::vector<std::string>{});
  EXPECT_STREQ(a.m_logFilePath, log.c_str());
  EXPECT_NE(a.m_timedStart, 0);
}

}  // namespace

// A log that would run its whole window and write nothing does not start:
// the LEQ log without a level calibration, a log whose file cannot be
// created. Start says why and the settings dialog stays open.
TEST_F(TimedInProgram, LogsThatCouldWriteNothingDoNotStart) {
  FrameTestApp& a = *app;
  a.m_engDB = 0.0f;
  const std::string folder = test_registry::folder();
  const std::string leq = folder + "/leq.txt", missing = folder + "/missing/spectrum.txt";
  std::remove(leq.c_str());
  bool openAfterLeq = false, openAfterSpectrum = false;
  ModalHandlers modals;
  modals.on(465, [&](HWND dialog) {
    PressButton(dialog, 1922);  // LEQ log
    SetItemText(dialog, 1925, leq);
    PressButton(dialog, 1943);
    openAfterLeq = ::IsWindowVisible(dialog) != 0;
    PressButton(dialog, 1923);  // spectrum log
    SetItemText(dialog, 1925, missing);
    PressButton(dialog, 1943);
    openAfterSpectrum = ::IsWindowVisible(dialog) != 0;
    PressButton(dialog, IDCANCEL);
  });
  a.shown.clear();
  Command(CKaView::kCmdTimedLeqSettings);
  EXPECT_TRUE(openAfterLeq);
  EXPECT_TRUE(openAfterSpectrum);
  EXPECT_EQ(a.shown, (std::vector<std::string>{
                         "The LEQ log needs a level calibration: without one no level is measured and nothing would "
                         "be logged.  Calibrate the SPL display first, then start the log.",
                         "The log file \"" + missing +
                             "\" cannot be created.  Choose a file in a folder that exists and can be written."}));
  EXPECT_EQ(a.m_timedStart, 0);
  EXPECT_EQ(a.m_timedStop, 0);
  EXPECT_FALSE(a.m_bLeqArmed);
  EXPECT_EQ(a.m_hTimedProgress, nullptr);
  EXPECT_FALSE(std::ifstream(leq).good());
  EXPECT_FALSE(a.m_bBusy);
}
