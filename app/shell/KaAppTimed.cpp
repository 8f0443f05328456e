// Timed measurements: the spectrum log and the reference average gathered
// frame by frame, the end of a measurement processed after each timer tick,
// the progress window's texts and the generator's trigger; and the clock of
// the top bar.
#include "KaApp.h"
#include "MainFrame.h"

#include <KaDoc.h>
#include <KaView.h>
#include <path_field.h>
#include <TimedStart.h>
#include <leq_report.h>
#include <level_statistics.h>
#include <ref_input.h>
#include <safe_log.h>
#include <spl_meter.h>
#include <tqlog.h>
#include <win32/crt.h>
#include <win32/window_text.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <new>

namespace {
constexpr int kRefAverage = 1, kLeqLog = 2, kSpectrumLog = 3;
constexpr UINT kProgressAdvice = 1983, kProgressCountDown = 1982;

struct tm LocalTime(time_t t) {
  struct tm local {};
  localtime_r(&t, &local);
  return local;
}

void SetItem(HWND dialog, UINT id, const char* text) {
  if (HWND item = ::GetDlgItem(dialog, static_cast<int>(id))) ::SetWindowTextA(item, text);
}
}  // namespace

int64_t& CKaApp::LogIntervalStart() { return m_pSplMeter ? m_pSplMeter->intervalStart : m_logIntervalStart; }

bool& CKaApp::LogHeaderDue() { return m_pSplMeter ? m_pSplMeter->logHeader : m_bLogHeader; }

bool CKaApp::PrepareTimedSums(int count) {
  if (count <= 0) return false;
  if (m_timedSums.size() != static_cast<size_t>(count)) {
    try {
      m_timedSums.assign(static_cast<size_t>(count), 0.0);
    } catch (const std::bad_alloc&) {
      m_timedSums.clear();
      return false;
    }
    m_timedFrames = 0;
    _log(128, "myalloc: p=%x size=%lu\n", 0u, static_cast<unsigned long>(count * sizeof(double)));
  }
  return true;
}

void CKaApp::AccumulateTimedSpectrum(const double* x, const double* values, int count) {
  if (!IsTimedRunning(kSpectrumLog) || !values || !PrepareTimedSums(count)) return;
  for (int i = 0; i < count; ++i) m_timedSums[static_cast<size_t>(i)] += std::pow(10.0, values[i] * 0.1);
  ++m_timedFrames;
  const time_t now = w32_time(nullptr);
  if (now - LogIntervalStart() < m_logTimePeriod) return;
  for (double& sum : m_timedSums) sum = 10.0 * safeLog10(sum / m_timedFrames);
  if (FILE* file = w32_fopen(m_logFilePath, "a")) {
    bool& header = LogHeaderDue();
    if (header) {
      header = false;
      std::fputs(";Spectrum\n;Date_____\tTime____", file);
      for (int i = 0; i < count; ++i) std::fprintf(file, "\t%.1f", x ? x[i] : 0.0);
      std::fputs("\n", file);
    }
    LogIntervalStart() = now;
    writeLogStamp(file, now);
    for (double level : m_timedSums) std::fprintf(file, "\t%.1f", level);
    std::fputs("\n", file);
    std::fclose(file);
  }
  m_timedSums.assign(m_timedSums.size(), 0.0);
  m_timedFrames = 0;
}

void CKaApp::AccumulateTimedRefAverage(const double* values, int count) {
  if (!IsTimedRunning(kRefAverage) || !values || !PrepareTimedSums(count)) return;
  for (int i = 0; i < count; ++i) m_timedSums[static_cast<size_t>(i)] += values[i];
  ++m_timedFrames;
}

void CKaApp::EndTimedRefAverage() {
  if (m_timedFrames <= 0 || m_timedSums.empty()) return;
  // A bin that summed nothing keeps a finite floor rather than minus infinity.
  for (double& sum : m_timedSums) sum = 10.0 * safeLog10(sum / m_timedFrames);
  m_timedAverageReady = true;
  const int group = m_targetRegister / 4, slot = m_targetRegister % 4;
  if (group < 0 || group > 4) return;
  // The capture is that of the view in the mode the user is in: the averaged
  // spectrum in spectrum mode; in transfer mode (changed to during the
  // average) the live transfer function into that mode's group. The view
  // captures only from the running analyzer: once it is stopped the average
  // is stored all the same.
  m_refSlots[0][group] = slot;
  CKaView* view = CKaView::GetView();
  if (view && m_bRunning)
    view->createRef(group, 1);
  else if (m_pDoc)
    m_pDoc->captureReference(group, 1);
  if (CRefInput* input = RefInput(group)) {
    input->SetComment(m_timedComment);
    input->showing = 1;
  }
  CRefRegister& reg = m_refRegisters[0][m_targetRegister];
  W32CopyText(reg.trace.comment, sizeof reg.trace.comment, m_timedComment);
  m_pPeers->NewRef(group, 1, 1);
  m_timedAverageReady = false;
}

void CKaApp::EndTimedLeq() {
  CSplMeter* meter = m_pSplMeter.get();
  if (!meter || meter->whole.count == 0 || meter->whole.hist.empty()) return;
  // A log is whole or not there: when no line has been written yet, the
  // cumulative values come after the log's header, and not at all while the
  // input is not calibrated (the user was told that the log is not written).
  bool& header = LogHeaderDue();
  if (header && !IsEngCalibrated()) {
    meter->whole.Clear();
    return;
  }
  const LevelSummary s = summarizeLevels(meter->whole);
  if (FILE* file = w32_fopen(m_logFilePath, "a")) {
    if (header) writeLeqLogHeader(file, m_splType);
    header = false;
    std::fputs(";\n;Cumulative Values\n", file);
    writeLogStamp(file, w32_time(nullptr));
    std::fprintf(file, "\t%.1f\t%.1f\t%.1f\t%s\t%s\t%s\n", static_cast<double>(s.leq), s.lowest, s.highest, s.l10, s.l50,
                 s.l90);
    std::fclose(file);
  }
  meter->whole.Clear();
}

void CKaApp::CheckTimedMeasurements() {
  // 1. A reference average whose window has passed.
  if (m_bRefAverageArmed && !IsTimedActive(kRefAverage)) {
    m_bRefAverageArmed = 0;
    EndTimedRefAverage();
  }
  // 2. The cumulative values of a LEQ log.
  if (m_bLeqArmed && !IsTimedActive(kLeqLog)) {
    EndTimedLeq();
    m_bLeqArmed = 0;
  }
  const time_t now = w32_time(nullptr);
  const bool set = m_timedStart != 0 || m_timedStop != 0;
  if (!set) m_bTimedGeneratorTried = 0;  // the next measurement tries it again
  // 3. The end of the window: the averaging of before comes back.
  if (set && now > m_timedStop) EndTimedWindow();
  // 4. The progress window.
  if (!m_hTimedProgress) return;
  if (m_timedStart == 0 && m_timedStop == 0) {
    if (::IsWindow(m_hTimedProgress)) ::DestroyWindow(m_hTimedProgress);
    m_hTimedProgress = nullptr;
    return;
  }
  const bool started = now >= m_timedStart;
  SetItem(m_hTimedProgress, kProgressAdvice,
          started ? "A timed measurement is in progress. It is recommended that you refrain from changing analyzer "
                    "settings within Quentro or running other programs while the measurement is in progress."
                  : "A timed measurement is pending. It is recommended that you refrain from changing analyzer "
                    "settings within Quentro or running other programs while the measurement is in progress.");
  long d = static_cast<long>(started ? m_timedStop - now : m_timedStart - now);
  if (started && m_logTimePeriod > 1 && m_logCurrentType != kRefAverage) --d;
  char text[96];
  std::snprintf(text, sizeof text,
                started ? "[Time remaining:  %.2hd:%.2hd:%.2hd]" : "[The timed measurement will begin in:  %.2hd:%.2hd:%.2hd]",
                static_cast<short>(d / 3600), static_cast<short>((d / 60) % 60), static_cast<short>(d % 60));
  SetItem(m_hTimedProgress, kProgressCountDown, text);
  // The generator starts at the start time, or five seconds before it, once:
  // that moment is spent also when the generator already plays, so a user who
  // stops it afterwards keeps it stopped, and a start that fails tells so once
  // (its message box runs this timer again).
  if (m_bLogGenTrigger && !m_bTimedGeneratorTried) {
    const long untilStart = static_cast<long>(m_timedStart - now);
    if (untilStart <= (m_bLogGenLead ? 5 : 0)) {
      m_bTimedGeneratorTried = 1;
      if (CKaView* view = CKaView::GetView(); view && !m_bGenerating) view->generate(1);
    }
  }
}

void CKaApp::EndTimedWindow() {
  m_timedStart = m_timedStop = 0;
  m_bRefAverageArmed = m_bLeqArmed = 0;
  m_pPeers->RefreshBarControls();
  if (m_nonLogAverage0 != 0) SetAverage(0, m_nonLogAverage0);
  if (m_nonLogAverage1 != 0) SetAverage(1, m_nonLogAverage1);
  if (m_nonLogAverage0 != 0 || m_nonLogAverage1 != 0)
    if (CKaView* view = CKaView::GetView()) view->newRunMode();
  m_nonLogAverage0 = m_nonLogAverage1 = 0;
}

void CKaApp::StartTimedMeasurement(const TimedStart& s) {
  _log(128, "CKaApp::StartTimedMeasurement type=%d start=%ld\n", s.type, static_cast<long>(s.start));
  auto command = [this](UINT id) {
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) m_pMainWnd->SendMessage(WM_COMMAND, id, 0);
  };
  // The analyzer runs the spectrum for an average or a spectrum log, in the
  // log's banding.
  if ((s.type == kRefAverage || s.type == kSpectrumLog) && (!IsSpectrumMode() || m_bImpulse)) command(33017);
  if (s.type == kSpectrumLog) {
    static const UINT kBandCommands[] = {32783, 32784, 32785, 32786, 32776};
    if (s.resolution >= 2 && s.resolution <= 6) command(kBandCommands[s.resolution - 2]);
  }
  if (!m_bRunning) command(32771);
  if (m_bPaused) command(32791);
  m_pRtaWeighting = s.rtaWeighting;
  // The settings dialog takes no log file whose name does not fit; none is written rather than another.
  if (!TakePath(nullptr, m_logFilePath, s.file)) m_logFilePath[0] = 0;
  if (s.type == kLeqLog) {
    m_bLeqArmed = 1;
    m_splType = s.splWeight;
  }
  if (s.type == kSpectrumLog) {
    // A spectrum log takes single frames: the averaging of the active input waits until its end.
    m_nonLogAverage0 = m_nonLogAverage1 = 0;
    const int channel = m_liveChannel ? 1 : 0;
    const int average = channel ? m_average1rta : m_average0rta;
    if (average != 1) {
      (channel ? m_nonLogAverage1 : m_nonLogAverage0) = average;
      SetAverage(channel, 1);
      if (CKaView* view = CKaView::GetView()) view->newRunMode();
    }
  }
  if (s.type == kRefAverage) {
    m_targetRegister = s.targetRegister;
    m_timedComment = s.comment;
    m_bRefAverageArmed = 1;
  }
  m_logTimeCountDown = s.countDown;
  m_logTimePeriod = s.period;
  m_logTimeDuration = s.duration;
  m_timedSums.assign(m_timedSums.size(), 0.0);
  m_timedFrames = 0;
  m_bLogGenTrigger = s.genTrigger;
  m_bLogGenLead = s.genLead;
  m_bTimedGeneratorTried = 0;
  m_timedStart = s.start;
  LogIntervalStart() = s.start;
  LogHeaderDue() = s.type == kLeqLog || s.type == kSpectrumLog;
  m_logCurrentType = s.type;
  m_timedStop = s.start + (s.type == kRefAverage ? s.period : s.duration);
  if (s.type != kRefAverage && s.period > 1) ++m_timedStop;
}

CString CKaApp::ClockText() {
  const time_t now = w32_time(nullptr);
  // "%H:%M" of a span or a time of day, one leading zero removed.
  auto hoursMinutes = [](int hours, int minutes) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", hours, minutes);
    return CString(text[0] == '0' ? text + 1 : text);
  };
  CString text;
  if (m_clockMode == 1 && m_clockTarget < now) m_clockMode = 0;
  if (m_clockMode == 2 && m_clockTarget > now) m_clockMode = 0;
  if (m_clockMode == 1 || m_clockMode == 2) {
    const long d = static_cast<long>(m_clockMode == 1 ? m_clockTarget - now : now - m_clockTarget);
    const int hours = static_cast<int>((d / 3600) % 24), minutes = static_cast<int>((d / 60) % 60);
    CString seconds;
    if (m_bShowSeconds || (m_clockMode == 1 && hours == 0 && minutes == 0)) seconds.Format(":%02d", static_cast<int>(d % 60));
    text.Format("%s %s%s", m_clockMode == 1 ? "-" : "+", static_cast<LPCTSTR>(hoursMinutes(hours, minutes)),
                static_cast<LPCTSTR>(seconds));
    return text;
  }
  const struct tm local = LocalTime(now);
  int hours = local.tm_hour;
  if (!m_bShowMilitary) hours = hours % 12 == 0 ? 12 : hours % 12;
  CString seconds, ampm;
  if (m_bShowSeconds) seconds.Format(":%02d", local.tm_sec);
  if (m_bShowAmpm && !m_bShowMilitary) ampm = local.tm_hour < 12 ? " AM" : " PM";
  text.Format("%s%s%s", static_cast<LPCTSTR>(hoursMinutes(hours, local.tm_min)), static_cast<LPCTSTR>(seconds),
              static_cast<LPCTSTR>(ampm));
  return text;
}

void CKaApp::UpdateClock() {
  if (!m_pMainFrame) return;
  m_pMainFrame->SetBarText(kTopBar, bar_id::kClock, ClockText(), FALSE);
}
