/*
 * Describes the stored settings as rows of one table and moves them between a CConfig and the
 * members of KaSettings. A row gives the stored key and name, the form of the value, a function
 * that finds the member, the default and the limits; LoadSetting and SaveSetting switch on the
 * form, so a plain new setting needs only a row. Numbers read from the store pass through Legal
 * before SetNumber writes them. EnforceSettingPairs belongs after the rows of a key are loaded,
 * because it compares finished members. The fault functions check stored text without touching any
 * KaSettings.
 */
#include "SettingsTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <strings.h>
#include <type_traits>

#include <tqlog.h>

namespace {

// Yields a function that returns the member's address as void*. The loader and saver cast that
// pointer by the row's form alone, so the static_assert is what stops a row from naming, say, a
// short member under an int form, which would write past it.
#define KA_REF(expr, T)                                                                  \
  [](KaSettings& s) -> void* {                                                           \
    static_assert(std::is_same_v<std::remove_cvref_t<decltype(s.expr)>, T>, #expr);      \
    return &s.expr;                                                                      \
  }

// The braces are positional and must follow the field order of SettingDesc. The zero after the
// member function is the size, which only the text and band forms fill in.
#define INT(k, n, m, d) {k, n, SettingForm::Int, KA_REF(m, int), 0, d, nullptr, nullptr, 0}
#define SHORT(k, n, m, d) {k, n, SettingForm::Short, KA_REF(m, short), 0, d, nullptr, nullptr, 0}
#define BOOLV(k, n, m, d) {k, n, SettingForm::Bool, KA_REF(m, BOOL), 0, d, nullptr, nullptr, 0}
#define LONGV(k, n, m, d) {k, n, SettingForm::Long, KA_REF(m, LONG), 0, d, nullptr, nullptr, 0}
#define REAL(k, n, m, d) {k, n, SettingForm::Real, KA_REF(m, float), 0, d, nullptr, nullptr, 0}
#define DBL(k, n, m, d) {k, n, SettingForm::Double, KA_REF(m, double), 0, d, nullptr, nullptr, 0}
// The member has to be a char array: sizeof then gives the whole buffer, which bounds the copy on
// loading and places the terminator on saving. A pointer member would give the size of the pointer
// instead.
#define TEXT(k, n, m, d) \
  {k, n, SettingForm::Text, [](KaSettings& s) -> void* { return s.m; }, sizeof(KaSettings::m), 0, d, nullptr, 0}
#define RECTV(k, n, m) {k, n, SettingForm::Rect, KA_REF(m, RECT), 0, 0, "", nullptr, 0}
// The size is the number of one-byte flags. Loading and saving pass them through a 301-byte text
// with one character for each flag, so an array may have at most 300 of them. The default "0"
// leaves the whole array off.
#define BANDS(k, n, m) \
  {k, n, SettingForm::Bands, [](KaSettings& s) -> void* { return s.m; }, sizeof(KaSettings::m), 0, "0", nullptr, 0}
// These wrappers copy a finished row, set one more field and return the copy, so they can be
// nested, as in DERIVED(RANGED(...)). The flags are assigned and not combined: a second WITH_FLAGS
// around the first would keep only the outer value.
#define WITH_FLAGS(entry, f) []() { SettingDesc d = entry; d.flags = f; return d; }()
// Gives a default that is computed from other members and takes the place of the row's fixed
// number. The function is a macro argument, so a comma in its body outside parentheses would split
// it in two; braces do not protect it.
#define DERIVED(entry, fn) []() { SettingDesc d = entry; d.derived = fn; return d; }()
#define RANGED(entry, low, high) []() { SettingDesc d = entry; d.lo = low; d.hi = high; return d; }()
// For values that form a set and not an interval. A number that fails the test is replaced by the
// default, since clamping could land on another value outside the set.
#define SIZES(entry, test) []() { SettingDesc d = entry; d.legal = test; return d; }()

// Ranges shared by many values: levels in dB on a graph, frequencies in Hz,
// sample rates, averaging counts.
constexpr double kDbLo = -400, kDbHi = 400;
// The lower edge is above zero, so a stored 0 Hz becomes 1 Hz, and dividing a frequency by ten in
// EnforceSettingPairs ends at 1 Hz at the lowest.
constexpr double kHzLo = 1, kHzHi = 200000;
constexpr double kRateLo = 1000, kRateHi = 384000;
// One day in milliseconds: 24 * 60 * 60 * 1000 = 86400000, which still fits an int member.
constexpr double kDayMs = 86400000;

// Expects a finite v, which both callers of the legal tests check beforehand. The range test comes
// first so that the conversion to long cannot overflow, and lo must be at least 1 because 0 would
// pass the bit test.
bool PowerOfTwoBetween(double v, double lo, double hi) {
  if (v < lo || v > hi) return false;
  const long n = static_cast<long>(v);
  // The comparison with v rejects fractions, and the bit test leaves numbers with a single bit
  // set: 4096 & 4095 is 0 and passes, while 6144 & 6143 is 4096 and fails.
  return n == v && (n & (n - 1)) == 0;
}
// The FFT sizes the analysis offers: powers of two, and 65535 for the fixed
// points per octave of transfer mode.
bool SpectrumFftSize(double v) { return PowerOfTwoBetween(v, 128, 32768); }
// 65535 is no power of two, so it needs its own test ahead of the general one; it is also the
// default of fftTransfer.
bool TransferFftSize(double v) { return v == 65535 || PowerOfTwoBetween(v, 128, 32768); }
// Reaches 524288 because the locator rows take longer transforms than the spectrum does: the
// default of largeFFT, 131072, would already fail SpectrumFftSize.
bool LocatorFftSize(double v) { return PowerOfTwoBetween(v, 128, 524288); }
// Averaging codes: 1 to 128 frames (any count, as the FFT Parameters dialog
// and a timed measurement's restore give them), 256 infinite, 512 fast, 1024
// slow, any other value above 256 exponential with the stored time constant.
bool AveragingCode(double v) {
  // Written as a negated range so that NaN fails as well. The upper edge is the largest 32-bit
  // int, so the conversion below fits the int members that use this test.
  if (!(v >= 1 && v <= 2147483647.0)) return false;
  const long n = static_cast<long>(v);
  // Codes from 129 to 255 are refused: 200 is whole, but it is neither a frame count up to 128 nor
  // one of the codes from 256 on. A fraction such as 2.5 fails the comparison with n.
  return n == v && (n <= 128 || n >= 256);
}
// Adds 0, which is the default of the two NonLogAverage rows and which AveragingCode itself
// refuses.
bool AveragingCodeOrNone(double v) { return v == 0 || AveragingCode(v); }

// Key and name together identify a stored value, so changing either one makes a load miss what was
// saved before. Row order matters too: a derived default reads members of KaSettings, so with rows
// loaded from top to bottom its source must stand earlier. For example, srRta comes before max3 of
// xzooms, whose default is half of it, 22050 for 44100, and MaxDB and DynamicRange come before
// DynamicMin.
const SettingDesc kTable[] = {
    WITH_FLAGS(TEXT("devices", "waveinname", m_waveInName, ""), kNotForDummy),
    WITH_FLAGS(TEXT("devices", "waveoutname", m_waveOutName, ""), kNotForDummy),
    WITH_FLAGS(RANGED(INT("devices", "bits", m_bits, 16), 8, 32), kNotForDummy),
    WITH_FLAGS(RANGED(INT("devices", "outbits", m_outBits, 16), 8, 32), kNotForDummy),
    WITH_FLAGS(TEXT("devices", "midiinname", m_midiInName, ""), kNotForDummy),
    WITH_FLAGS(TEXT("devices", "midiOutname", m_midiOutName, ""), kNotForDummy),
    RANGED(INT("devices", "numWiBufs", m_numWiBufs, 35), 2, 1000),
    RANGED(INT("devices", "wiBufSamples", m_wiBufSamples, 2048), 16, 262144),
    RANGED(INT("devices", "wiBufsRta", m_wiBufsRta, 1), 1, 1000),
    RANGED(INT("devices", "wiBufsTransfer", m_wiBufsTransfer, 4), 1, 1000),
    BOOLV("devices", "bWaveInClose", m_bWaveInClose, 0),
    BOOLV("devices", "bWaveOldFormat", m_bWaveOldFormat, 1),
    BOOLV("devices", "bSlowComputer", m_bSlowComputer, 0),
    RANGED(INT("devices", "SampleRatesToTest", m_sampleRatesToTest, 511), 0, 2047),
    RANGED(INT("devices", "OtherSampleRate", m_otherSampleRate, 0), 0, kRateHi),
    RANGED(INT("devices", "InputBitSize", m_inputBitSize, 13), 0, 31),
    RANGED(INT("devices", "OutputBitSize", m_outputBitSize, 13), 0, 31),

    BOOLV("clock", "bShowSeconds", m_bShowSeconds, 0),
    BOOLV("clock", "bShowMilitary", m_bShowMilitary, 0),
    BOOLV("clock", "bShowAmpm", m_bShowAmpm, 1),

    RANGED(INT("control", "timer", m_timer, 250), 10, 60000),
    BOOLV("control", "warn256", m_bWarn256, 1),
    BOOLV("control", "instantaneous", m_bInstantaneous, 0),
    BOOLV("control", "instantaneousT", m_bInstantaneousT, 0),
    WITH_FLAGS(BOOLV("control", "fastAsPossible", m_bTurbo, 1), kWriteOnly),

    RANGED(INT("spl", "type", m_splType, 2), 0, 2),  // A, C, flat
    RANGED(INT("spl", "averaged", m_splAveraged, 0), 0, 2),  // fast, slow, instantaneous
    RANGED(INT("spl", "SPLFileInterval", m_splFileInterval, 1000), 1, kDayMs),
    TEXT("spl", "SPLFilePath", m_splFilePath, " "),
    BOOLV("spl", "SPLFileEnabled", m_bSplFileEnabled, 0),
    RANGED(INT("spl", "LogTimeCountDown", m_logTimeCountDown, 1), 0, 86400),
    RANGED(INT("spl", "LogTimePeriod", m_logTimePeriod, 1), 1, 86400),
    RANGED(INT("spl", "LogTimeDuration", m_logTimeDuration, 60), 1, 604800),  // at most 7 days
    TEXT("spl", "LogFilePath", m_logFilePath, " "),
    RANGED(INT("spl", "LogCurrentType", m_logCurrentType, 1), 1, 3),  // average, LEQ log, spectrum log
    BOOLV("spl", "LogGenTrigger", m_bLogGenTrigger, 0),
    BOOLV("spl", "LogGenLead", m_bLogGenLead, 1),
    SIZES(INT("spl", "NonLogAverage0", m_nonLogAverage0, 0), AveragingCodeOrNone),
    SIZES(INT("spl", "NonLogAverage1", m_nonLogAverage1, 0), AveragingCodeOrNone),
    BOOLV("spl", "NoWarnStopTimed", m_bNoWarnStopTimed, 0),
    BOOLV("spl", "NoWarnInterruptTimed", m_bNoWarnInterruptTimed, 0),
    BOOLV("spl", "NoWarnRegOverwrite", m_bNoWarnRegOverwrite, 0),
    BOOLV("spl", "NoWarnNarrowbandCalibrate", m_bNoWarnNarrowbandCalibrate, 0),
    BOOLV("spl", "ReportIsL10", m_bReportIsL10, 0),
    BOOLV("spl", "ReportIsL50", m_bReportIsL50, 0),
    BOOLV("spl", "ReportIsL90", m_bReportIsL90, 0),
    BOOLV("spl", "ReportIsLA", m_bReportIsLA, 0),
    BOOLV("spl", "ReportIsLB", m_bReportIsLB, 0),
    BOOLV("spl", "ReportIsLC", m_bReportIsLC, 0),
    RANGED(INT("spl", "ReportAPercent", m_reportAPercent, 25), 1, 99),
    RANGED(INT("spl", "ReportBPercent", m_reportBPercent, 75), 1, 99),
    RANGED(INT("spl", "ReportCPercent", m_reportCPercent, 95), 1, 99),
    TEXT("spl", "ReportLogFile", m_reportLogFile, ""),
    TEXT("spl", "ReportReportFile", m_reportReportFile, ""),

    TEXT("FileMode", "FileModePath", m_fileModePath, ""),
    BOOLV("FileMode", "FileModeRecordStereo", m_bFileModeRecordStereo, 1),
    RANGED(INT("FileMode", "FileModeRecordSampleRate", m_fileModeRecordSampleRate, 44100), kRateLo, kRateHi),
    RANGED(INT("FileMode", "FileModeRecordPcmBits", m_fileModeRecordPcmBits, 16), 8, 32),
    BOOLV("FileMode", "FileModePlayLoop", m_bFileModePlayLoop, 1),

    // Kept for the settings file only: seconds of noise and of recording, and a count.
    RANGED(INT("RT60", "RT60Generate", m_rt60Generate, 2), 0, 3600),
    RANGED(INT("RT60", "RT60Record", m_rt60Record, 5), 0, 3600),
    RANGED(INT("RT60", "RT60Repeat", m_rt60Repeat, 3), 1, 1000),

    RANGED(INT("generate", "type", m_genType, 0), 0, 7),  // pink, sine, two sines, file, periodic pink and red
    RANGED(DBL("generate", "toneFrequency", m_toneFrequency, 1000), kHzLo, kHzHi),
    RANGED(DBL("generate", "toneLevel", m_toneLevel, -36), kDbLo, kDbHi),
    RANGED(DBL("generate", "distortFrequency1", m_distortFrequency1, 500), kHzLo, kHzHi),
    RANGED(DBL("generate", "distortLevel1", m_distortLevel1, -36), kDbLo, kDbHi),
    RANGED(DBL("generate", "distortFrequency2", m_distortFrequency2, 1000), kHzLo, kHzHi),
    RANGED(DBL("generate", "distortLevel2", m_distortLevel2, -36), kDbLo, kDbHi),
    RANGED(DBL("generate", "pinklevel", m_pinkLevel, -36), kDbLo, kDbHi),
    RANGED(DBL("generate", "pinksynclevel", m_pinkSyncLevel, -36), kDbLo, kDbHi),
    RANGED(DBL("generate", "pinksweeplevel", m_pinkSweepLevel, -36), kDbLo, kDbHi),
    RANGED(DBL("generate", "redsynclevel", m_redSyncLevel, -36), kDbLo, kDbHi),
    RANGED(DBL("generate", "redsweeplevel", m_redSweepLevel, -36), kDbLo, kDbHi),
    TEXT("generate", "loopfile", m_loopFile, ""),

    RECTV("window", "rect", m_rectMain),
    RECTV("window", "lockedrect", m_rectLocked),
    RECTV("window", "generaterect", m_rectGenerate),
    BOOLV("window", "maximize", m_bMaximize, 1),

    BOOLV("lockedsave", "showactive", m_bShowActive, 1),
    BOOLV("lockedsave", "showinactive", m_bShowInactive, 1),

    TEXT("eq", "lastdev", m_lastDev, ""),
    TEXT("eq", "lastchannel", m_lastChannel, ""),
    RANGED(INT("eq", "program", m_eqProgram, 1), 0, 128),  // a device program number
    BOOLV("eq", "ShowEqCurve", m_bShowEqCurve, 1),

    RANGED(INT("midipc", "channel", m_midiPcChannel, 1), 1, 16),
    RANGED(INT("midipc", "mypcchannel", m_myPcChannel, 12), 0, 15),  // 0 to 15, as in a MIDI status byte
    BOOLV("midipc", "receivepc", m_bReceivePc, 0),
    TEXT("midipc", "sprogram", m_sProgram, "1"),

    WITH_FLAGS(BOOLV("phase", "nomatch", m_bNoMatch, 1), kReadOnly),
    BOOLV("phase", "unwrap", m_bUnwrap, 0),
    BOOLV("phase", "GroupDelay20020208", m_bGroupDelay, 0),
    RANGED(REAL("phase", "yMinW", m_yMinW, -180), -3600, 3600),
    RANGED(REAL("phase", "yMaxW", m_yMaxW, 180), -3600, 3600),
    RANGED(REAL("phase", "yMinU", m_yMinU, -360), -36000, 36000),
    RANGED(REAL("phase", "yMaxU", m_yMaxU, 360), -36000, 36000),
    RANGED(REAL("phase", "yMinGD", m_yMinGD, -25), -10000, 10000),
    RANGED(REAL("phase", "yMaxGD", m_yMaxGD, 25), -10000, 10000),

    RANGED(INT("optionsall", "lastTab", m_lastTab, 0), 0, 63),

    RANGED(LONGV("inputs", "srRta", m_srRta, 44100), kRateLo, kRateHi),
    RANGED(LONGV("inputs", "srTransfer", m_srTransfer, 44100), kRateLo, kRateHi),
    RANGED(LONGV("inputs", "srImpulse", m_srImpulse, 44100), kRateLo, kRateHi),
    SIZES(INT("inputs", "fftRta", m_fftRta, 8192), SpectrumFftSize),
    SIZES(INT("inputs", "fftTransfer", m_fftTransfer, 65535), TransferFftSize),
    SIZES(INT("inputs", "fftImpulse", m_fftImpulse, 16384), LocatorFftSize),
    BOOLV("inputs", "ShowFr", m_bShowFr, 1),
    RANGED(SHORT("inputs", "window", m_window, 2), 0, 7),
    DERIVED(RANGED(SHORT("inputs", "windowSave", m_windowSave, 0), 0, 7), [](const KaSettings& s) { return double(s.m_window); }),
    DERIVED(RANGED(SHORT("inputs", "windowTrans", m_windowTrans, 0), 0, 7), [](const KaSettings& s) { return double(s.m_window); }),
    RANGED(REAL("inputs", "engDB", m_engDB, 0), kDbLo, kDbHi),
    RANGED(INT("inputs", "atPercent", m_atPercent, 0), 0, 100),
    WITH_FLAGS(INT("inputs", "leftDCoffset", m_leftDCoffset, 0), kReadOnly),
    WITH_FLAGS(INT("inputs", "rightDCoffset", m_rightDCoffset, 0), kReadOnly),

    WITH_FLAGS(TEXT("graph", "titleFont", m_titleFont, "Arial"), kReadOnly),
    WITH_FLAGS(RANGED(INT("graph", "titlePointSize", m_titlePointSize, 9), 1, 1000), kReadOnly),
    WITH_FLAGS(TEXT("graph", "otherFont", m_otherFont, "Arial"), kReadOnly),
    WITH_FLAGS(RANGED(INT("graph", "otherPointSize", m_otherPointSize, 6), 1, 1000), kReadOnly),
    BOOLV("graph", "snapcursor", m_bSnapCursor, 1),
    RANGED(REAL("graph", "yNormalMin", m_yNormalMin, -100), kDbLo, kDbHi),
    RANGED(REAL("graph", "yNormalMax", m_yNormalMax, 0), kDbLo, kDbHi),
    RANGED(REAL("graph", "yTransferMin", m_yTransferMin, -18), kDbLo, kDbHi),
    RANGED(REAL("graph", "yTransferMax", m_yTransferMax, 18), kDbLo, kDbHi),
    RANGED(INT("graph", "xscale", m_xScale, 5), 0, 6),
    RANGED(INT("graph", "xscaleSave", m_xScaleSave, 5), 0, 6),
    RANGED(INT("graph", "xscaleT", m_xScaleT, 2), 0, 6),
    BOOLV("graph", "fixedOctaveScale", m_bFixedOctaveScale, 1),
    RANGED(INT("graph", "xGrid", m_xGrid, 2), -1, 2),  // none, major, minor, both
    RANGED(INT("graph", "yGrid", m_yGrid, 0), -1, 2),
    RANGED(INT("graph", "gridStyle", m_gridStyle, 0), 0, 4),
    RANGED(INT("graph", "cursorType", m_cursorType, 13), 0, 28),  // the plot library's marker types
    WITH_FLAGS(BOOLV("graph", "bRtaBarsSaved", m_bRtaBarsSaved, 0), kReadOnly),
    WITH_FLAGS(BOOLV("graph", "bTransferBarsSaved", m_bTransferBarsSaved, 0), kReadOnly),
    WITH_FLAGS(BOOLV("graph", "bLocatorBarsSaved", m_bLocatorBarsSaved, 0), kReadOnly),
    WITH_FLAGS(BOOLV("graph", "bZoomedBarsSaved", m_bZoomedBarsSaved, 0), kReadOnly),
    BOOLV("graph", "showCursorAlways", m_bShowCursorAlways, 1),
    BOOLV("graph", "showDisabledBars", m_bShowDisabledBars, 0),
    BOOLV("graph", "OutOfBand", m_bOutOfBand, 1),
    BOOLV("graph", "showNcCurves", m_bShowNcCurves, 0),
    BOOLV("graph", "NcMode", m_bNcMode, 0),
    RANGED(INT("graph", "octaveBarType", m_octaveBarType, 2), 1, 3),
    RANGED(INT("graph", "harmonicType", m_harmonicType, 3), 1, 3),
    RANGED(REAL("graph", "speedOfSound", m_speedOfSound, 343.6), 100, 2000),
    BOOLV("graph", "Piano", m_bPiano, 1),
    BOOLV("graph", "showPiano", m_bShowPiano, 0),
    BOOLV("graph", "peakHold0", m_bPeakHold0, 1),
    BOOLV("graph", "peakHold1", m_bPeakHold1, 1),
    RANGED(SHORT("graph", "peakduration0", m_peakDuration0, 3), 1, 120),
    RANGED(SHORT("graph", "peakduration1", m_peakDuration1, 3), 1, 120),
    BOOLV("graph", "InfinitePeak0", m_bInfinitePeak0, 0),
    BOOLV("graph", "InfinitePeak1", m_bInfinitePeak1, 0),
    BOOLV("graph", "bUpdateTHD20020516", m_bUpdateThd, 0),
    WITH_FLAGS(BOOLV("graph", "LiveTogether", m_bLiveTogether, 1), kWriteOnly),

    BANDS("PowerComparator", "PowerComparatorGroupA", m_powerGroupA),
    BANDS("PowerComparator", "PowerComparatorGroupB", m_powerGroupB),
    RANGED(INT("PowerComparator", "PowerComparatorDisplayType", m_powerDisplayType, 0), 0, 1),
    RANGED(INT("PowerComparator", "PowerComparatorFileInterval", m_powerFileInterval, 1000), 1, kDayMs),
    TEXT("PowerComparator", "PowerComparatorFilePath", m_powerFilePath, " "),
    BOOLV("PowerComparator", "PowerComparatorMode", m_bPowerComparatorMode, 0),

    BOOLV("Print", "Landscape", m_bLandscape, 0),
    BOOLV("Print", "EntireWindow", m_bEntireWindow, 0),
    BOOLV("Print", "date", m_bPrintDate, 1),
    BOOLV("Print", "showcustom", m_bShowCustom, 1),
    BOOLV("Print", "PrintCreatedBy", m_bPrintCreatedBy, 1),
    BOOLV("Print", "HaveCreatedByString", m_bHaveCreatedByString, 0),
    TEXT("Print", "CreatedByString", m_createdByString, ""),
    TEXT("Print", "title1", m_title1, "<Your Title Here>"),
    TEXT("Print", "title2", m_title2, "PROJECT NAME"),
    TEXT("Print", "title3", m_title3, "PREPARED FOR MY CUSTOMER BY ME"),
    TEXT("Print", "Notes1", m_notes1, ""),
    TEXT("Print", "Notes2", m_notes2, ""),
    WITH_FLAGS(INT("Print", "autotitle", m_autoTitle, 0), kWriteOnly),

    SIZES(INT("traces", "average0", m_average0rta, 1), AveragingCode),
    SIZES(INT("traces", "average1", m_average1rta, 1), AveragingCode),
    SIZES(INT("traces", "averageT", m_averageT, 16), AveragingCode),
    RANGED(INT("traces", "averageTypeT", m_averageTypeT, 1), 1, 3),
    RANGED(REAL("traces", "expFactor0", m_expFactor0, 0.25), 0, 1),
    RANGED(REAL("traces", "expFactor1", m_expFactor1, 0.25), 0, 1),
    RANGED(REAL("traces", "expFactorT", m_expFactorT, 0.25), 0, 1),
    RANGED(REAL("traces", "shift0", m_shift0, 0), kDbLo, kDbHi),
    RANGED(REAL("traces", "shift1", m_shift1, 0), kDbLo, kDbHi),
    RANGED(REAL("traces", "shiftT", m_shiftT, 0), kDbLo, kDbHi),
    RANGED(REAL("traces", "shiftTW", m_shiftTW, 0), kDbLo, kDbHi),
    BOOLV("traces", "signal0", m_bSignal0, 0),
    BOOLV("traces", "signal1", m_bSignal1, 0),
    RANGED(REAL("traces", "shiftIncrement", m_shiftIncrement, 1), 0, 32766),
    RANGED(INT("traces", "normalIncrement", m_normalIncrement, 10), 1, 32766),
    RANGED(INT("traces", "transferIncrement", m_transferIncrement, 3), 1, 32766),
    BOOLV("traces", "ClearRefComment", m_bClearRefComment, 1),
    BOOLV("traces", "NarrowbandRta", m_bNarrowbandRta, 1),
    BOOLV("traces", "SortCommentsByName", m_bSortCommentsByName, 0),
    BOOLV("traces", "bCohTrace", m_bCohTrace, 0),
    BOOLV("traces", "bCohQuarter", m_bCohQuarter, 0),
    BOOLV("traces", "ForceLiveCoherence", m_bForceLiveCoherence, 1),
    BOOLV("traces", "bLinearTransfer20020204", m_bLinearTransfer, 0),
    BOOLV("traces", "bTrackPeak20020507", m_bTrackPeak, 0),
    RANGED(INT("traces", "LinearTransferMax20020204", m_linearTransferMax, 50), -1000000, 1000000),
    RANGED(INT("traces", "LinearTransferMin20020206", m_linearTransferMin, 0), -1000000, 1000000),
    BOOLV("traces", "bZCalibTopoDiff20020205", m_bZCalibTopoDiff, 0),
    RANGED(REAL("traces", "ZCalibRShunt20020205", m_zCalibRShunt, -1), -1, 1000000),

    RANGED(SHORT("locate", "impulseFrames", m_impulseFrames, 3), 1, 100),
    RANGED(REAL("locate", "impulseOverlap", m_impulseOverlap, 0.5), 0, 0.99),
    RANGED(LONGV("locate", "largeSR", m_largeSR, 44100), kRateLo, kRateHi),
    SIZES(LONGV("locate", "largeFFT", m_largeFFT, 131072), LocatorFftSize),
    RANGED(SHORT("locate", "largeFrames", m_largeFrames, 3), 1, 100),
    RANGED(REAL("locate", "largeOverlap", m_largeOverlap, 0.5), 0, 0.99),
    RANGED(LONGV("locate", "smallSR", m_smallSR, 44100), kRateLo, kRateHi),
    SIZES(LONGV("locate", "smallFFT", m_smallFFT, 16384), LocatorFftSize),
    RANGED(SHORT("locate", "smallFrames", m_smallFrames, 4), 1, 100),
    RANGED(REAL("locate", "smallOverlap", m_smallOverlap, 0.25), 0, 0.99),
    BOOLV("locate", "window20020503", m_bLocateWindow, 1),
    BOOLV("locate", "autoPeak", m_bAutoPeak, 1),
    BOOLV("locate", "outputWarning", m_bOutputWarning, 1),
    BOOLV("locate", "shift0", m_bImpulseShift, 0),
    BOOLV("locate", "highpass", m_bHighpass, 0),
    BOOLV("locate", "WarnNot0", m_bWarnNot0, 1),
    BOOLV("locate", "SetTo0", m_bSetTo0, 1),
    RANGED(SHORT("locate", "ystyle", m_yStyle, 3), 1, 4),
    RANGED(REAL("locate", "filedelay", m_fileDelay, 0), -10000, 10000),
    TEXT("locate", "lastsave", m_lastSave, ""),
    BOOLV("locate", "unitsinfeet", m_bUnitsInFeet, 1),
    BOOLV("locate", "tempinfarenheit", m_bTempInFahrenheit, 1),
    RANGED(LONGV("locate", "monitorBufSamples", m_monitorBufSamples, 2048), 16, 262144),
    RANGED(LONGV("locate", "recordBufSamples", m_recordBufSamples, 4096), 16, 262144),
    RANGED(SHORT("locate", "numRecordBufs", m_numRecordBufs, 3), 2, 1000),
    WITH_FLAGS(INT("locate", "type", m_locateType, 3), kWriteOnly),
    WITH_FLAGS(BOOLV("locate", "autoStart", m_bAutoStart, 1), kWriteOnly),
    WITH_FLAGS(BOOLV("locate", "low0", m_bLow0, 0), kWriteOnly),

    TEXT("file", "savedir", m_saveDir, ""),

    RANGED(INT("delay", "channel", m_delayChannel, 1), 0, 1),
    RANGED(REAL("delay", "time", m_delayTime, 0), 0, 750),
    RANGED(REAL("delay", "increment", m_delayIncrement, 0.02), 0.01, 100),

    BOOLV("view", "ShowDeviceBar", m_bShowDeviceBar, 0),
    BOOLV("view", "ShowInputBar", m_bShowInputBar, 1),
    BOOLV("view", "zoomed", m_bZoomed, 0),

    TEXT("project", "name", m_projectName, "VEL Quentro"),
    TEXT("project", "tr0label", m_tr0Label, "Meas Sig"),
    TEXT("project", "tr1label", m_tr1Label, "Ref Sig"),
    TEXT("project", "lastrefdir", m_lastRefDir, ""),

    RANGED(REAL("xZoom", "min", m_xZoomMin, 16), kHzLo, kHzHi),
    RANGED(REAL("xZoom", "max", m_xZoomMax, 21000), kHzLo, kHzHi),
    DERIVED(RANGED(REAL("xZoom", "TransferFreqZoomMin", m_transferZoomMin, 0), kHzLo, kHzHi), [](const KaSettings& s) { return double(s.m_xZoomMin); }),
    DERIVED(RANGED(REAL("xZoom", "TransferFreqZoomMax", m_transferZoomMax, 0), kHzLo, kHzHi), [](const KaSettings& s) { return double(s.m_xZoomMax); }),
    DERIVED(RANGED(REAL("xZoom", "PhaseFreqZoomMin", m_phaseZoomMin, 0), kHzLo, kHzHi), [](const KaSettings& s) { return double(s.m_xZoomMin); }),
    DERIVED(RANGED(REAL("xZoom", "PhaseFreqZoomMax", m_phaseZoomMax, 0), kHzLo, kHzHi), [](const KaSettings& s) { return double(s.m_xZoomMax); }),
    DERIVED(RANGED(REAL("xZoom", "ControlMin", m_controlMin, 0), kHzLo, kHzHi), [](const KaSettings& s) { return double(s.m_xZoomMin); }),
    DERIVED(RANGED(REAL("xZoom", "ControlMax", m_controlMax, 0), kHzLo, kHzHi), [](const KaSettings& s) { return double(s.m_xZoomMax); }),
    BOOLV("xZoom", "SpecFollowsRTA", m_bSpecFollowsRta, 1),
    BOOLV("xZoom", "ControlFollowsRTA", m_bControlFollowsRta, 1),
    BOOLV("xZoom", "PhaseFollowsTransfer", m_bPhaseFollowsTransfer, 1),

    RANGED(REAL("xzooms", "min0", m_zoomMin[0], 16), kHzLo, kHzHi),
    RANGED(REAL("xzooms", "max0", m_zoomMax[0], 21000), kHzLo, kHzHi),
    BOOLV("xzooms", "nyquist0", m_bZoomNyquist[0], 0),
    RANGED(REAL("xzooms", "min1", m_zoomMin[1], 10), kHzLo, kHzHi),
    RANGED(REAL("xzooms", "max1", m_zoomMax[1], 100), kHzLo, kHzHi),
    BOOLV("xzooms", "nyquist1", m_bZoomNyquist[1], 0),
    RANGED(REAL("xzooms", "min2", m_zoomMin[2], 100), kHzLo, kHzHi),
    RANGED(REAL("xzooms", "max2", m_zoomMax[2], 1000), kHzLo, kHzHi),
    BOOLV("xzooms", "nyquist2", m_bZoomNyquist[2], 0),
    RANGED(REAL("xzooms", "min3", m_zoomMin[3], 1000), kHzLo, kHzHi),
    DERIVED(RANGED(REAL("xzooms", "max3", m_zoomMax[3], 0), kHzLo, kHzHi), [](const KaSettings& s) { return double(s.m_srRta / 2); }),
    BOOLV("xzooms", "nyquist3", m_bZoomNyquist[3], 1),
    WITH_FLAGS(LONGV("xzooms", "sr0", m_zoomSr[0], 0), kWriteOnly),
    WITH_FLAGS(LONGV("xzooms", "sr1", m_zoomSr[1], 0), kWriteOnly),
    WITH_FLAGS(LONGV("xzooms", "sr2", m_zoomSr[2], 0), kWriteOnly),
    WITH_FLAGS(LONGV("xzooms", "sr3", m_zoomSr[3], 0), kWriteOnly),

    RANGED(SHORT("meters", "newmeterLevel0", m_meterLevel[0], -96), kDbLo, kDbHi),
    RANGED(SHORT("meters", "newmeterLevel1", m_meterLevel[1], -78), kDbLo, kDbHi),
    RANGED(SHORT("meters", "newmeterLevel2", m_meterLevel[2], -60), kDbLo, kDbHi),
    RANGED(SHORT("meters", "newmeterLevel3", m_meterLevel[3], -48), kDbLo, kDbHi),
    RANGED(SHORT("meters", "newmeterLevel4", m_meterLevel[4], -36), kDbLo, kDbHi),
    RANGED(SHORT("meters", "newmeterLevel5", m_meterLevel[5], -30), kDbLo, kDbHi),
    RANGED(SHORT("meters", "newmeterLevel6", m_meterLevel[6], -24), kDbLo, kDbHi),
    RANGED(SHORT("meters", "newmeterLevel7", m_meterLevel[7], -18), kDbLo, kDbHi),
    RANGED(SHORT("meters", "newmeterLevel8", m_meterLevel[8], -15), kDbLo, kDbHi),
    RANGED(SHORT("meters", "newmeterLevel9", m_meterLevel[9], -12), kDbLo, kDbHi),
    RANGED(SHORT("meters", "newmeterLevel10", m_meterLevel[10], -9), kDbLo, kDbHi),
    RANGED(SHORT("meters", "newmeterLevel11", m_meterLevel[11], -6), kDbLo, kDbHi),
    RANGED(SHORT("meters", "newmeterLevel12", m_meterLevel[12], -3), kDbLo, kDbHi),
    RANGED(REAL("meters", "yellow", m_meterYellow, -12), kDbLo, kDbHi),
    RANGED(REAL("meters", "red", m_meterRed, -6), kDbLo, kDbHi),
    RANGED(INT("meters", "MeterLightBevel", m_meterLightBevel, 1), 0, 100),
    BOOLV("meters", "peakHold", m_bMeterPeakHold, 1),
    BOOLV("meters", "showValue", m_bMeterShowValue, 1),
    RANGED(SHORT("meters", "peakduration", m_meterPeakDuration, 3), 1, 120),
    RANGED(INT("meters", "AlarmShortLevel", m_alarmShortLevel, 103), kDbLo, kDbHi),
    RANGED(INT("meters", "AlarmLongLevel", m_alarmLongLevel, 90), kDbLo, kDbHi),
    RANGED(INT("meters", "AlarmShortTime", m_alarmShortTime, 1), 1, 86400),
    RANGED(INT("meters", "AlarmLongTime", m_alarmLongTime, 60), 1, 86400),
    BOOLV("meters", "AlarmShortBlink", m_bAlarmShortBlink, 1),
    BOOLV("meters", "AlarmLongBlink", m_bAlarmLongBlink, 1),
    WITH_FLAGS(INT("meters", "MeterBevel", m_meterBevel, 0), kWriteOnly),

    RANGED(DBL("coherence", "threshold", m_cohThreshold, 0), 0, 1),
    RANGED(DBL("timeWindowing", "value", m_timeWindow, 10), 0.1, 999.9),

    RANGED(SHORT("smoothing", "type", m_smoothingType, 2), 0, 4),
    // Kept for the settings file only: smoothing points of three bands.
    RANGED(SHORT("smoothing", "pts3band1", m_pts3Band1, 5), 1, 1000),
    RANGED(SHORT("smoothing", "pts3band2", m_pts3Band2, 7), 1, 1000),
    RANGED(SHORT("smoothing", "pts3band3", m_pts3Band3, 13), 1, 1000),
    WITH_FLAGS(BOOLV("smoothing", "autoHide0", m_bAutoHide0, 1), kWriteOnly),

    BOOLV("referenceAverage", "refeAverage", m_bRefeAverage, 0),
    BOOLV("referenceAverage", "useA", m_bUseRef[0], 0),
    BOOLV("referenceAverage", "useB", m_bUseRef[1], 0),
    BOOLV("referenceAverage", "useC", m_bUseRef[2], 0),
    BOOLV("referenceAverage", "useD", m_bUseRef[3], 0),
    BOOLV("treferenceAverage", "useA", m_bUseTRef[0], 0),
    BOOLV("treferenceAverage", "useB", m_bUseTRef[1], 0),
    BOOLV("treferenceAverage", "useC", m_bUseTRef[2], 0),
    BOOLV("treferenceAverage", "useD", m_bUseTRef[3], 0),

    RANGED(INT("Spectrograph", "NumColors", m_numColors, 128), 2, 256),
    BOOLV("Spectrograph", "GrayScale", m_bGrayScale, 0),
    BOOLV("Spectrograph", "InstantaneousSpectrograph", m_bInstantaneousSpectrograph, 0),
    BOOLV("Spectrograph", "PowerAverage", m_bPowerAverage, 1),
    RANGED(LONGV("Spectrograph", "minColor", m_minColor, 16711680), 0, 0xFFFFFF),
    RANGED(LONGV("Spectrograph", "maxColor", m_maxColor, 255), 0, 0xFFFFFF),
    RANGED(INT("Spectrograph", "frames", m_spectroFrames, 200), 1, 10000),
    RANGED(REAL("Spectrograph", "miny", m_spectroMinY, 20), kHzLo, kHzHi),
    DERIVED(RANGED(REAL("Spectrograph", "maxy", m_spectroMaxY, 0), kHzLo, kHzHi), [](const KaSettings& s) { return double(s.m_srRta / 2); }),
    WITH_FLAGS(RANGED(REAL("Spectrograph", "DynamicRange", m_dynamicRange, 36), 0, 800), kReadOnly),
    WITH_FLAGS(RANGED(REAL("Spectrograph", "MaxDB", m_maxDB, -30), kDbLo, kDbHi), kReadOnly),
    DERIVED(RANGED(REAL("Spectrograph", "DynamicMin", m_dynamicMin, 0), kDbLo, kDbHi),
            [](const KaSettings& s) { return double(s.m_maxDB - s.m_dynamicRange); }),
    DERIVED(RANGED(REAL("Spectrograph", "DynamicMax", m_dynamicMax, 0), kDbLo, kDbHi), [](const KaSettings& s) { return double(s.m_maxDB); }),

    RANGED(INT("SPLHistory", "frames", m_splHistoryFrames, 100), 1, 10000),
    BOOLV("SPLHistory", "SolidSPLHistoryDisplay", m_bSolidSplHistory, 1),
    DERIVED(RANGED(REAL("SPLHistory", "SPLHistoryMinDb", m_splHistoryMinDb, 0), kDbLo, kDbHi), [](const KaSettings& s) { return double(s.m_yNormalMin); }),
    DERIVED(RANGED(REAL("SPLHistory", "SPLHistoryMaxDb", m_splHistoryMaxDb, 0), kDbLo, kDbHi), [](const KaSettings& s) { return double(s.m_yNormalMax); }),

    BOOLV("Presets", "NoPresetOnModify", m_bNoPresetOnModify, 0),
};

}  // namespace

// The rows are static, so the span and pointers to its elements stay valid while the program runs.
std::span<const SettingDesc> SettingsTable() { return kTable; }

namespace {
// Bounds the shift in ParseRectString: the largest result is 100000 + 100000 = 200000, far inside
// a 32-bit LONG.
constexpr long kMaxWindowCoordinate = 100000;
}  // namespace

// Reads "left, top, right, bottom" as SaveSetting writes it, and moves a rectangle that starts
// left of or above zero back to the edge without changing its size. A null or empty text gives
// four times -1, returned before that move, so a caller can tell that nothing was stored.
void ParseRectString(const char* text, RECT* rect) {
  // Fields that the text does not supply keep this -1.
  LONG v[4] = {-1, -1, -1, -1};
  if (!text || !*text) {
    *rect = RECT{v[0], v[1], v[2], v[3]};
    return;
  }
  {
    // strtok_r writes into the text it splits, so it works on a copy. Text beyond 255 characters
    // is cut off.
    char copy[256];
    std::snprintf(copy, sizeof copy, "%s", text);
    char* save = nullptr;
    int i = 0;
    // Window coordinates far beyond any screen are clamped, so that moving
    // the rectangle below cannot overflow.
    for (char* tok = strtok_r(copy, ", \t", &save); tok && i < 4; tok = strtok_r(nullptr, ", \t", &save))
      v[i++] = static_cast<LONG>(std::clamp(std::strtol(tok, nullptr, 10), -kMaxWindowCoordinate, kMaxWindowCoordinate));
  }
  // Taking the negative left edge from the right edge keeps the width: "-50, 20, 750, 620" becomes
  // 0, 20, 800, 620, still 800 wide. The right edge must be changed first, while v[0] still holds
  // the old value.
  if (v[0] < 0) {
    v[2] -= v[0];
    v[0] = 0;
  }
  // The same move for the height, independent of the horizontal one: a top of -10 with a bottom of
  // 590 becomes 0 and 600.
  if (v[1] < 0) {
    v[3] -= v[1];
    v[1] = 0;
  }
  *rect = RECT{v[0], v[1], v[2], v[3]};
}

namespace {

// A number read from the registry, brought into the setting's range; one that
// is not a number at all takes the default.
double Legal(double v, const SettingDesc& d, double def) {
  // Comes first because the legal tests convert to long, which is undefined for infinity or NaN.
  if (!std::isfinite(v)) return def;
  // Falls back to the default without looking for a near match: a stored fftRta of 5000 becomes
  // 8192.
  if (d.legal && !d.legal(v)) return def;
  // Floating values are first held within a common limit, whatever the row's own range is, so that
  // the result can be narrowed to float.
  if (d.form == SettingForm::Real || d.form == SettingForm::Double)
    v = std::clamp(v, -kSettingRealLimit, kSettingRealLimit);
  // Out-of-range numbers move to the nearest edge and do not fall back to the default: a timer of
  // 5 becomes 10, and one of 100000 becomes 60000.
  return std::clamp(v, d.lo, d.hi);
}

// A derived function wins over the fixed number, so the 0 written in the derived rows is never
// used as their default. The result follows the present contents of s, and it may lie outside the
// row's range; LegalDefault clamps it where that matters.
double DefaultOf(const KaSettings& s, const SettingDesc& d) { return d.derived ? d.derived(s) : d.number; }

// Writes v through the pointer type that belongs to the row's form. The integer cases clamp first
// because converting a double outside the target's range is undefined, and they cut fractions
// toward zero, so -18.7 is stored as -18. Text, rectangle and band rows are left untouched.
void SetNumber(KaSettings& s, const SettingDesc& d, double v) {
  void* m = d.member(s);
  switch (d.form) {
    case SettingForm::Int: *static_cast<int*>(m) = static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0)); break;
    case SettingForm::Short: *static_cast<short*>(m) = static_cast<short>(std::clamp(v, -32768.0, 32767.0)); break;
    case SettingForm::Bool: *static_cast<BOOL*>(m) = v != 0; break;
    case SettingForm::Long: *static_cast<LONG*>(m) = static_cast<LONG>(std::clamp(v, -2147483648.0, 2147483647.0)); break;
    // Not clamped here: the value must already fit a float, which Legal or a clamp to the row's
    // range has seen to in the callers.
    case SettingForm::Real: *static_cast<float*>(m) = static_cast<float>(v); break;
    case SettingForm::Double: *static_cast<double*>(m) = v; break;
    default: break;
  }
}

// The counterpart of SetNumber for comparing pairs. A double holds 32-bit integers and floats
// exactly, so the comparison sees the stored values. Other forms, flags included, give 0, so a
// pair must name numeric rows only.
double GetNumber(KaSettings& s, const SettingDesc& d) {
  void* m = d.member(s);
  switch (d.form) {
    case SettingForm::Int: return *static_cast<int*>(m);
    case SettingForm::Short: return *static_cast<short*>(m);
    case SettingForm::Long: return *static_cast<LONG*>(m);
    case SettingForm::Real: return *static_cast<float*>(m);
    case SettingForm::Double: return *static_cast<double*>(m);
    default: return 0;
  }
}

// Matches upper and lower case exactly, unlike StoredNumberFault, and returns null when no row
// fits.
const SettingDesc* FindSetting(const char* key, const char* name) {
  for (const SettingDesc& d : kTable)
    if (!std::strcmp(d.key, key) && !std::strcmp(d.name, name)) return &d;
  return nullptr;
}

// A row gives the key, the name of the minimum, the name of the maximum, and whether the two are
// frequencies. Spelling and case must equal those in kTable, or the pair is skipped without
// notice. Under xZoom the min and max row stands first because the defaults of the three pairs
// after it are derived from those two members; a later fallback then uses edges already put in
// order.
const SettingPair kPairs[] = {
    {"phase", "yMinW", "yMaxW", false},
    {"phase", "yMinU", "yMaxU", false},
    {"phase", "yMinGD", "yMaxGD", false},
    {"graph", "yNormalMin", "yNormalMax", false},
    {"graph", "yTransferMin", "yTransferMax", false},
    {"traces", "LinearTransferMin20020206", "LinearTransferMax20020204", false},
    {"xZoom", "min", "max", true},
    {"xZoom", "TransferFreqZoomMin", "TransferFreqZoomMax", true},
    {"xZoom", "PhaseFreqZoomMin", "PhaseFreqZoomMax", true},
    {"xZoom", "ControlMin", "ControlMax", true},
    {"xzooms", "min0", "max0", true},
    {"xzooms", "min1", "max1", true},
    {"xzooms", "min2", "max2", true},
    {"xzooms", "min3", "max3", true},
    {"Spectrograph", "miny", "maxy", true},
    {"Spectrograph", "DynamicMin", "DynamicMax", false},
    {"SPLHistory", "SPLHistoryMinDb", "SPLHistoryMaxDb", false},
};

// A default brought into the value's own range.
double LegalDefault(const KaSettings& s, const SettingDesc& d) { return std::clamp(DefaultOf(s, d), d.lo, d.hi); }

}  // namespace

// Like SettingsTable, a view of static rows that stays valid for the whole run.
std::span<const SettingPair> SettingPairs() { return kPairs; }

// Returns an empty string when there is nothing to object to, which includes an unknown setting
// and a form that is not numeric; otherwise it returns the end of a message. A number outside the
// row's range is not reported, because Legal brings it to the nearest edge on loading.
std::string StoredNumberFault(const std::string& key, const std::string& name, const std::string& text) {
  const SettingDesc* d = nullptr;
  // Ignores case, so FindSetting cannot be used here.
  for (const SettingDesc& entry : kTable)
    if (!strcasecmp(entry.key, key.c_str()) && !strcasecmp(entry.name, name.c_str())) d = &entry;
  if (!d) return "";
  // Flags count as whole numbers here, although GetNumber and the pairs leave them out.
  const bool whole = d->form == SettingForm::Int || d->form == SettingForm::Short ||
                     d->form == SettingForm::Bool || d->form == SettingForm::Long;
  // Text, rectangles and bands are accepted with any content.
  if (!whole && d->form != SettingForm::Real && d->form != SettingForm::Double) return "";
  // The whole text, spaces around it aside, must be the number: as the load reads it (strtoul in base 0,
  // strtod), and as the save writes it.
  const char* begin = text.c_str();
  char* end = nullptr;
  double v = 0;
  // The conversion functions set errno on an error but do not clear it on success, so an old range
  // error would otherwise reject a good number.
  errno = 0;
  // Base 0 accepts decimal, 0x for hexadecimal and a leading 0 for octal: "0x10" is 16 and "010"
  // is 8. The way through uint32_t and LONG restores negative numbers: "-1" is read as the largest
  // unsigned value, is cut to 0xFFFFFFFF and becomes -1 again.
  if (whole)
    v = static_cast<double>(static_cast<LONG>(static_cast<uint32_t>(std::strtoul(begin, &end, 0))));
  else
    v = std::strtod(begin, &end);
  // Requires at least one converted character, no range error, and nothing but spaces or tabs
  // behind the number. "12 " passes, "12dB" stops at the d and fails, and "1.5" fails for a whole
  // number because ".5" is left over.
  const bool read = end != begin && errno == 0 && text.find_first_not_of(" \t", static_cast<size_t>(end - begin)) == std::string::npos;
  // The finite test is needed because strtod also accepts words such as "inf" and "nan".
  if (!read || !std::isfinite(v) || text.find_first_not_of(" \t") == std::string::npos)
    return whole ? "not a whole number." : "not a number.";
  // Runs last, since the legal tests need a finite number. The text "5000" for fftRta is well
  // formed and is refused here.
  if (d->legal && !d->legal(v)) return "not one of the values this setting takes.";
  return "";
}

// Checks a value from a key path made of the section, exactly one middle part and the settings
// key. For section "App", the key "App\Main\spl" is checked as "spl"; paths of another depth or
// outside the section give an empty string, meaning no objection.
std::string ImportedNumberFault(const char* section, const std::string& key, const std::string& name,
                                const std::string& text) {
  // The section may contain backslashes of its own but must not end in one, because the test below
  // expects the separator directly after it.
  const size_t length = std::strlen(section);
  // The length test comes first: it guarantees that key[length] exists and that at least one
  // character follows the separator.
  if (key.size() <= length + 1 || strncasecmp(key.c_str(), section, length) != 0 || key[length] != '\\')
    return "";
  // The search starts behind the separator after the section. In "App\Main\spl" it starts at index
  // 4 and finds the backslash at 8.
  const size_t slash = key.find('\\', length + 1);
  // Without this separator there is no settings key, and with a further one the path lies deeper
  // than the settings do.
  if (slash == std::string::npos || key.find('\\', slash + 1) != std::string::npos) return "";
  // Passes on only the last part, here from index 9. The middle part plays no role in the check.
  return StoredNumberFault(key.substr(slash + 1), name, text);
}

// Fills one member from the configuration, or from its default when the row is write-only. For a
// derived row the members it depends on must already be loaded, because the default is computed
// before the store is read.
void LoadSetting(CConfig& config, KaSettings& s, const SettingDesc& d) {
  void* m = d.member(s);
  const double def = DefaultOf(s, d);
  // The stored value of such a row is deliberately not read, so the setting starts from its
  // default although SaveSetting writes it. Only int, flag and LONG rows are handled, which covers
  // the write-only rows of the table; one of another form would leave its member unchanged.
  if (d.flags & kWriteOnly) {
    switch (d.form) {
      case SettingForm::Int: *static_cast<int*>(m) = static_cast<int>(def); break;
      case SettingForm::Bool: *static_cast<BOOL*>(m) = def != 0; break;
      case SettingForm::Long: *static_cast<LONG*>(m) = static_cast<LONG>(def); break;
      default: break;
    }
    return;
  }
  switch (d.form) {
    case SettingForm::Int:
    case SettingForm::Short:
      // The default goes in twice: the configuration gets it for a missing value, and Legal gets
      // it for an unusable one. Short members are read as int too, so a large stored number is
      // brought into the row's range before it is narrowed.
      SetNumber(s, d, Legal(config.GetCfgInt(d.key, d.name, static_cast<int>(def)), d, def));
      break;
    // Flags skip Legal, since they have neither a range nor a set of legal values.
    case SettingForm::Bool: *static_cast<BOOL*>(m) = config.GetCfgBool(d.key, d.name, def != 0); break;
    case SettingForm::Long:
      SetNumber(s, d, Legal(config.GetCfgLong(d.key, d.name, static_cast<LONG>(def)), d, def));
      break;
    case SettingForm::Real:
    case SettingForm::Double:
      // Double rows share the float access, so the default handed over has float precision only,
      // about seven significant digits.
      SetNumber(s, d, Legal(config.GetCfgFloat(d.key, d.name, static_cast<float>(def)), d, def));
      break;
    // The member's full size limits the copy. Text does not pass through Legal, and its default
    // comes from d.text and not from the number.
    case SettingForm::Text: config.GetCfgStr(d.key, d.name, d.text, static_cast<char*>(m), d.size); break;
    case SettingForm::Rect: {
      char text[256];
      // The empty default makes a missing rectangle arrive in ParseRectString as an empty text,
      // which gives the four -1 values.
      config.GetCfgStr(d.key, d.name, "", text, sizeof text);
      ParseRectString(text, static_cast<RECT*>(m));
      break;
    }
    case SettingForm::Bands: {
      char text[301];
      // Zeroing the buffer makes the positions behind a short text read as off: "101" sets the
      // first and third flags and clears the rest.
      std::memset(text, 0, sizeof text);
      config.GetCfgStr(d.key, d.name, d.text, text, sizeof text);
      BYTE* flags = static_cast<BYTE*>(m);
      // Reads one character for each flag, so d.size must not exceed the buffer of 301. Characters
      // other than '1' mean off.
      for (int i = 0; i < d.size; ++i) flags[i] = text[i] == '1';
      break;
    }
  }
}

// Makes sure that the minimum lies strictly below the maximum for the pairs under one key; equal
// values count as out of order. It needs the members of that key loaded, and also those from which
// derived defaults are taken. Repair goes in steps: both defaults first, then a lowered minimum,
// then a raised maximum.
void EnforceSettingPairs(KaSettings& s, const char* key) {
  for (const SettingPair& p : kPairs) {
    if (std::strcmp(p.key, key) != 0) continue;
    const SettingDesc* lo = FindSetting(p.key, p.min);
    const SettingDesc* hi = FindSetting(p.key, p.max);
    // A pair with an unknown name is skipped, as is one already in order.
    if (!lo || !hi || GetNumber(s, *lo) < GetNumber(s, *hi)) continue;
    _log(1, "settings: %s %s .. %s out of order, back to the defaults\n", p.key, p.min, p.max);
    // Both edges are reset even if only one was changed, since a default next to a stored value
    // could cross again. A stored yNormalMin of -10 with a yNormalMax of -20 becomes -100 and 0.
    SetNumber(s, *lo, LegalDefault(s, *lo));
    // LegalDefault is needed because a derived default can leave its range: a MaxDB of -400 with a
    // dynamic range of 36 gives a DynamicMin of -436, which is clamped to -400.
    SetNumber(s, *hi, LegalDefault(s, *hi));
    if (GetNumber(s, *lo) < GetNumber(s, *hi)) continue;
    // Defaults that follow other values can meet or cross (half a low sample
    // rate lies below a fixed lower edge; a dynamic range of 0 dB): the
    // minimum goes below the maximum, by a decade for frequencies and by one
    // unit else, and the maximum above it where the minimum's range ends.
    _log(1, "settings: the defaults of %s %s .. %s are out of order too\n", p.key, p.min, p.max);
    // Read back from the member, so the steps below start from the value as it was stored, after
    // rounding to float or cutting to a whole number.
    const double top = GetNumber(s, *hi);
    // With srRta at 1000 the default of max3 is 500 while that of min3 is 1000; the minimum then
    // becomes 500 / 10 = 50. With a MaxDB of -30 and a dynamic range of 0 both edges are -30, and
    // the minimum becomes -31.
    SetNumber(s, *lo, std::clamp(p.frequencies ? top / 10 : top - 1, lo->lo, lo->hi));
    const double bottom = GetNumber(s, *lo);
    // The clamp above can undo the step when the maximum already sits at the lowest value the
    // minimum may have; only then is the maximum moved.
    if (bottom < top) continue;
    // If both edges stand at -400 dB, the minimum cannot drop to -401, so the maximum rises to
    // -399. For frequencies the step up is a factor of ten.
    SetNumber(s, *hi, std::clamp(p.frequencies ? bottom * 10 : bottom + 1, hi->lo, hi->hi));
  }
}

// Writes one member to the configuration in the form LoadSetting reads. Read-only rows are left
// out, so what the store holds for them stays as it is, while write-only rows are written like
// others. The settings are not const because the text case changes the member.
void SaveSetting(CConfig& config, KaSettings& s, const SettingDesc& d) {
  if (d.flags & kReadOnly) return;
  void* m = d.member(s);
  switch (d.form) {
    case SettingForm::Int: config.SetCfgInt(d.key, d.name, *static_cast<int*>(m)); break;
    // Widened to int, to match the int access that LoadSetting uses for short rows.
    case SettingForm::Short: config.SetCfgInt(d.key, d.name, *static_cast<short*>(m)); break;
    case SettingForm::Bool: config.SetCfgBool(d.key, d.name, *static_cast<BOOL*>(m)); break;
    case SettingForm::Long: config.SetCfgLong(d.key, d.name, *static_cast<LONG*>(m)); break;
    case SettingForm::Real: config.SetCfgFloat(d.key, d.name, *static_cast<float*>(m)); break;
    // Narrowed to float, so a double setting keeps about seven significant digits over a save and
    // a load.
    case SettingForm::Double: config.SetCfgFloat(d.key, d.name, static_cast<float>(*static_cast<double*>(m))); break;
    case SettingForm::Text: {
      // A member is always terminated within its size.
      char* text = static_cast<char*>(m);
      // A text that fills the buffer to the last byte loses that byte here, before it is handed on
      // as a string.
      text[d.size - 1] = '\0';
      config.SetCfgStr(d.key, d.name, text);
      break;
    }
    case SettingForm::Rect: {
      const RECT* r = static_cast<const RECT*>(m);
      char text[80];
      // The comma and space are among the separators that ParseRectString splits at, and the order
      // of the edges must stay the same on both sides. Four 32-bit numbers take at most 4 * 11 + 6
      // = 50 characters, so the buffer holds them.
      std::snprintf(text, sizeof text, "%d, %d, %d, %d", r->left, r->top, r->right, r->bottom);
      config.SetCfgStr(d.key, d.name, text);
      break;
    }
    case SettingForm::Bands: {
      char text[301];
      const BYTE* flags = static_cast<const BYTE*>(m);
      // A nonzero flag is written as '1', which is the one character LoadSetting takes as on.
      for (int i = 0; i < d.size; ++i) text[i] = flags[i] ? '1' : '0';
      // The buffer is not zeroed here as it is on loading, so the terminator must be set. It lands
      // at index d.size, which is why a band array can have at most 300 flags.
      text[d.size] = '\0';
      config.SetCfgStr(d.key, d.name, text);
      break;
    }
  }
}
