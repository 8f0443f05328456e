#include "app_fixture.h"
#include "SettingsTable.h"

#include <win32/mm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Every configuration value: key, name, form, the text a save writes after
// loading an empty configuration, flags and, where the generic one does not
// fit, the text used for the round trip.
// Forms: i int, s 16-bit int, b bool, l long, r real ("%f"), t text,
// x window rectangle, g 300 band flags. Flags: R read only (never written),
// W written only (every load sets the default), O written only from state
// outside this table (not read by the load), D a MIDI device name that the
// load resolves (a name no device has becomes the first device's).
struct Value {
  const char* key;
  const char* name;
  char form;
  const char* def;
  const char* flags;
  const char* roundTrip;
};

// Notes on derived defaults: "windowSave" and "windowTrans" take "window";
// the transfer and phase zooms take "min" and "max"; "max3" and "maxy" are half
// of "srRta"; "DynamicMin" is "MaxDB" minus "DynamicRange"; the SPL history
// range takes the graph's level range. At load the RTA zoom and then the
// control zoom follow the spectrograph's range (20 to 22050).
const Value kValues[] = {
#include "settings_values.inc"
};

std::string realText(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(static_cast<float>(v)));
  return text;
}

// The first MIDI input or output device of the loopback card.
std::string FirstMidiDevice(const Value& v) {
  if (std::strcmp(v.name, "midiinname") == 0) {
    MIDIINCAPS caps{};
    return midiInGetDevCaps(0, &caps, sizeof caps) == MMSYSERR_NOERROR ? caps.szPname : "";
  }
  MIDIOUTCAPS caps{};
  return midiOutGetDevCaps(0, &caps, sizeof caps) == MMSYSERR_NOERROR ? caps.szPname : "";
}

std::string expectedDefault(const Value& v) {
  if (std::strchr(v.flags, 'R')) return "<missing>";
  if (std::strchr(v.flags, 'D')) return FirstMidiDevice(v);
  if (v.form == 'r') return realText(std::atof(v.def));
  if (v.form == 'g') return std::string(300, '0');
  return v.def;
}

std::string roundTripText(const Value& v, int i) {
  if (v.roundTrip) return v.roundTrip;
  char text[64];
  switch (v.form) {
    case 'i':
    case 's': std::snprintf(text, sizeof text, "%d", 100 + i); break;
    case 'l': std::snprintf(text, sizeof text, "%d", 100000 + i); break;
    case 'r': return realText(i + 0.5);
    case 'b': return std::strcmp(v.def, "0") == 0 ? "1" : "0";
    case 'x': return "10, 20, 630, 470";
    case 'g': {
      std::string bands;
      for (int b = 0; b < 300; ++b) bands += (b % 3 == 1) ? '1' : '0';
      return bands;
    }
    default: std::snprintf(text, sizeof text, "v%d", i);
  }
  return text;
}

using SettingsValues = AppFixture;

TEST_F(SettingsValues, EmptyConfigurationLoadsAndSavesEveryDefault) {
  app.SelectConfig("Empty");
  app.LoadSettings();
  app.SaveSettings();
  for (const Value& v : kValues)
    EXPECT_EQ(stored("Empty", v.key, v.name), expectedDefault(v)) << v.key << " " << v.name;
  EXPECT_EQ(stored("$cfg", "", "name"), "Empty");

  // Derived members and state set by the load.
  EXPECT_FLOAT_EQ(app.m_spectroMaxY, 22050.0f);
  EXPECT_FLOAT_EQ(app.m_zoomMax[3], 22050.0f);
  EXPECT_FLOAT_EQ(app.m_dynamicMin, -66.0f);
  EXPECT_FLOAT_EQ(app.m_dynamicMax, -30.0f);
  EXPECT_STREQ(app.m_titleFont, "Arial");
  EXPECT_STREQ(app.m_meterText[0], "-96");
  EXPECT_STREQ(app.m_meterText[12], "-3");
  EXPECT_EQ(app.m_samplerate0, 44100);
  EXPECT_EQ(app.m_fftsize0, 8192);
  EXPECT_EQ(app.m_rectMain.left, -1);
  EXPECT_EQ(app.m_rectMain.bottom, -1);
  EXPECT_EQ(app.m_programMode, 1);
  EXPECT_EQ(app.m_currentPreset, -1);
  EXPECT_STREQ(app.m_delayPresets[2].m_keyName, "F8");
  EXPECT_FLOAT_EQ(app.m_delayPresets[2].m_time, 100.0f);
  EXPECT_STREQ(app.m_delayPresets[2].m_label, "");
}

TEST_F(SettingsValues, EveryValueRoundTripsThroughLoadAndSave) {
  int i = 0;
  for (const Value& v : kValues) {
    if (!std::strchr(v.flags, 'O')) store("Trip", v.key, v.name, roundTripText(v, i));
    ++i;
  }
  app.SelectConfig("Trip");
  app.LoadSettings();
  ASSERT_EQ(app.m_config.RemoveSubKey(nullptr, "DuriRova\\Trip"), 1);
  app.SaveSettings();
  i = 0;
  for (const Value& v : kValues) {
    std::string expected = std::strchr(v.flags, 'R')   ? "<missing>"
                           : std::strchr(v.flags, 'W') ? std::string(v.def)
                           : std::strchr(v.flags, 'O') ? std::string("")
                           : std::strchr(v.flags, 'D') ? FirstMidiDevice(v)
                                                       : roundTripText(v, i);
    EXPECT_EQ(stored("Trip", v.key, v.name), expected) << v.key << " " << v.name;
    ++i;
  }
  // Read-only values are read all the same.
  EXPECT_EQ(app.m_titlePointSize, 100 + 114);
  EXPECT_STREQ(app.m_otherFont, "v115");
}

TEST_F(SettingsValues, LoadRules) {
  store("Rules", "generate", "type", "6");
  store("Rules", "control", "fastAsPossible", "0");
  store("Rules", "window", "rect", "-20, 10, 780, 590");
  store("Rules", "window", "lockedrect", "5,\t-7 100 50");
  store("Rules", "window", "generaterect", "3, 4");
  store("Rules", "PowerComparator", "PowerComparatorGroupA", "1x1");
  store("Rules", "spl", "NonLogAverage0", "3");  // any count of frames
  store("Rules", "traces", "averageT", "300");     // exponential, as every code above 256
  store("Rules", "Spectrograph", "MaxDB", "-20");
  store("Rules", "Spectrograph", "DynamicRange", "50");
  store("Rules", "inputs", "srRta", "48000");
  store("Rules", "inputs", "windowSave", "0x4");
  store("Rules", "meters", "newmeterLevel3", "-50");
  app.SelectConfig("Rules");
  app.LoadSettings();

  EXPECT_EQ(app.m_genType, 5);
  EXPECT_EQ(app.m_bTurbo, 1);
  EXPECT_EQ(app.m_rectMain.left, 0);
  EXPECT_EQ(app.m_rectMain.top, 10);
  EXPECT_EQ(app.m_rectMain.right, 800);
  EXPECT_EQ(app.m_rectMain.bottom, 590);
  EXPECT_EQ(app.m_rectLocked.top, 0);
  EXPECT_EQ(app.m_rectLocked.bottom, 57);
  EXPECT_EQ(app.m_rectGenerate.right, -1);
  EXPECT_EQ(app.m_powerGroupA[0], 1);
  EXPECT_EQ(app.m_powerGroupA[1], 0);
  EXPECT_EQ(app.m_powerGroupA[2], 1);
  for (int b = 3; b < 300; ++b) ASSERT_EQ(app.m_powerGroupA[b], 0) << b;
  EXPECT_EQ(app.m_average0rta, 3);
  EXPECT_EQ(app.m_averageT, 300);
  EXPECT_FLOAT_EQ(app.m_dynamicMin, -70.0f);
  EXPECT_FLOAT_EQ(app.m_dynamicMax, -20.0f);
  EXPECT_FLOAT_EQ(app.m_spectroMaxY, 24000.0f);
  EXPECT_EQ(app.m_windowSave, 4);
  EXPECT_STREQ(app.m_meterText[3], "-50");

  app.SaveSettings();
  EXPECT_EQ(stored("Rules", "generate", "type"), "5");
  EXPECT_EQ(stored("Rules", "control", "fastAsPossible"), "1");
  EXPECT_EQ(stored("Rules", "window", "rect"), "0, 10, 800, 590");
  EXPECT_EQ(stored("Rules", "spl", "NonLogAverage0"), "0");
  EXPECT_EQ(stored("Rules", "traces", "average0"), "3");
  EXPECT_EQ(stored("Rules", "PowerComparator", "PowerComparatorGroupA"), "101" + std::string(297, '0'));
}

// Values from a damaged or hostile registry come into their legal ranges at
// load: clamped when they are numbers, the default when they are not, and a
// range stored in the wrong order back to its defaults (equal level bounds
// once stopped the program at every start).
TEST_F(SettingsValues, HostileValuesAreBroughtIntoTheirRanges) {
  store("Hostile", "graph", "yNormalMin", "-50");
  store("Hostile", "graph", "yNormalMax", "-50");
  store("Hostile", "graph", "yTransferMin", "nan");
  store("Hostile", "graph", "yTransferMax", "1e38");
  store("Hostile", "phase", "GroupDelay20020208", "1");
  store("Hostile", "phase", "yMinGD", "-1000000");
  store("Hostile", "phase", "yMaxGD", "1000000");
  store("Hostile", "Spectrograph", "miny", "5000");
  store("Hostile", "Spectrograph", "maxy", "5000");
  store("Hostile", "control", "timer", "-2147483648");
  store("Hostile", "traces", "average0", "200");
  store("Hostile", "traces", "expFactor0", "inf");
  store("Hostile", "locate", "impulseFrames", "-3");
  store("Hostile", "locate", "impulseOverlap", "-0.4999");
  store("Hostile", "inputs", "srRta", "-2147483648");
  store("Hostile", "window", "rect", "-2147483648,0,5,5");
  store("Hostile", "window", "lockedrect", "2147483647, 99999999999, -5, 7");
  // Sizes and codes that must be one of a set take their defaults; indices,
  // levels and times are clamped.
  store("Hostile", "inputs", "fftRta", "1000");
  store("Hostile", "inputs", "fftTransfer", "65536");
  store("Hostile", "locate", "largeFFT", "-131072");
  store("Hostile", "traces", "averageT", "-16");
  store("Hostile", "spl", "NonLogAverage1", "-2147483648");
  store("Hostile", "inputs", "window", "-5");
  store("Hostile", "graph", "xscale", "-99");
  store("Hostile", "graph", "harmonicType", "0");
  store("Hostile", "smoothing", "type", "32767");
  store("Hostile", "locate", "ystyle", "-32768");
  store("Hostile", "delay", "time", "1e9");
  store("Hostile", "timeWindowing", "value", "0");
  store("Hostile", "coherence", "threshold", "-3");
  store("Hostile", "meters", "newmeterLevel0", "-32768");
  store("Hostile", "generate", "toneFrequency", "-1");
  store("Hostile", "Spectrograph", "minColor", "-1");
  store("Hostile", "spl", "type", "3");
  store("Hostile", "spl", "averaged", "-1");
  store("Hostile", "spl", "LogCurrentType", "0");
  store("Hostile", "spl", "LogTimeCountDown", "-2147483648");
  store("Hostile", "spl", "LogTimePeriod", "0");
  store("Hostile", "spl", "LogTimeDuration", "2147483647");
  store("Hostile", "generate", "type", "8");
  store("Hostile", "eq", "program", "-1");
  store("Hostile", "graph", "xGrid", "-2147483648");
  store("Hostile", "graph", "yGrid", "3");
  store("Hostile", "graph", "cursorType", "99");
  store("Hostile", "smoothing", "pts3band1", "-32768");
  store("Hostile", "smoothing", "pts3band3", "32767");
  store("Hostile", "RT60", "RT60Generate", "-5");
  store("Hostile", "RT60", "RT60Record", "1000000000");
  store("Hostile", "RT60", "RT60Repeat", "0");
  app.SelectConfig("Hostile");
  app.LoadSettings();

  EXPECT_FLOAT_EQ(app.m_yNormalMin, -100);  // equal bounds: both defaults
  EXPECT_FLOAT_EQ(app.m_yNormalMax, 0);
  EXPECT_FLOAT_EQ(app.m_yTransferMin, -18);  // not a number: its default
  EXPECT_FLOAT_EQ(app.m_yTransferMax, 400);  // clamped
  EXPECT_FLOAT_EQ(app.m_yMinGD, -10000);
  EXPECT_FLOAT_EQ(app.m_yMaxGD, 10000);
  EXPECT_FLOAT_EQ(app.m_spectroMinY, 20);
  EXPECT_FLOAT_EQ(app.m_spectroMaxY, 500);  // half the (clamped) sample rate
  EXPECT_EQ(app.m_timer, 10);
  EXPECT_EQ(app.m_average0rta, 1);  // not an averaging code
  EXPECT_FLOAT_EQ(app.m_expFactor0, 0.25f);
  EXPECT_EQ(app.m_impulseFrames, 1);
  EXPECT_FLOAT_EQ(app.m_impulseOverlap, 0);
  EXPECT_EQ(app.m_srRta, 1000);
  EXPECT_EQ(app.m_rectMain.left, 0);  // moved right by at most the coordinate limit
  EXPECT_EQ(app.m_rectMain.right, 100005);
  EXPECT_EQ(app.m_rectLocked.left, 100000);
  EXPECT_EQ(app.m_rectLocked.top, 100000);
  EXPECT_EQ(app.m_fftRta, 8192);
  EXPECT_EQ(app.m_fftTransfer, 65535);
  EXPECT_EQ(app.m_largeFFT, 131072);
  EXPECT_EQ(app.m_averageT, 16);
  EXPECT_EQ(app.m_nonLogAverage1, 0);
  EXPECT_EQ(app.m_window, 0);
  EXPECT_EQ(app.m_xScale, 0);
  EXPECT_EQ(app.m_harmonicType, 1);
  EXPECT_EQ(app.m_smoothingType, 4);
  EXPECT_EQ(app.m_yStyle, 1);
  EXPECT_FLOAT_EQ(app.m_delayTime, 750);
  EXPECT_DOUBLE_EQ(app.m_timeWindow, 0.1);
  EXPECT_DOUBLE_EQ(app.m_cohThreshold, 0);
  EXPECT_EQ(app.m_meterLevel[0], -400);
  EXPECT_DOUBLE_EQ(app.m_toneFrequency, 1);
  EXPECT_EQ(app.m_minColor, 0);
  EXPECT_EQ(app.m_splType, 2);
  EXPECT_EQ(app.m_splAveraged, 0);
  EXPECT_EQ(app.m_logCurrentType, 1);
  EXPECT_EQ(app.m_logTimeCountDown, 0);
  EXPECT_EQ(app.m_logTimePeriod, 1);
  EXPECT_EQ(app.m_logTimeDuration, 604800);
  EXPECT_EQ(app.m_genType, 7);
  EXPECT_EQ(app.m_eqProgram, 0);
  EXPECT_EQ(app.m_xGrid, -1);
  EXPECT_EQ(app.m_yGrid, 2);
  EXPECT_EQ(app.m_cursorType, 28);
  EXPECT_EQ(app.m_pts3Band1, 1);
  EXPECT_EQ(app.m_pts3Band3, 1000);
  EXPECT_EQ(app.m_rt60Generate, 0);
  EXPECT_EQ(app.m_rt60Record, 3600);
  EXPECT_EQ(app.m_rt60Repeat, 1);
}

// Every stored range comes out of the load in order, whatever the values its
// defaults follow: the sample rate at both ends of its range and just above
// twice the fixed lower edge of zoom preset 4, the spectrograph's level and
// dynamic range at theirs; with each range stored reversed and with equal bounds.
TEST_F(SettingsValues, EveryRangeIsInOrderAfterTheLoad) {
  const char* rates[] = {"1000", "2000", "2001", "384000"};
  const char* levels[][2] = {{"-400", "0"}, {"-400", "800"}, {"400", "0"}, {"400", "800"}};
  const char* bounds[][2] = {{"1000", "500"}, {"1000", "1000"}, {"-1e9", "-1e9"}};
  for (const char* rate : rates) {
    for (const auto& [maxDb, range] : levels) {
      for (const auto& [low, high] : bounds) {
        SCOPED_TRACE(std::string("srRta ") + rate + ", MaxDB " + maxDb + ", DynamicRange " + range + ", bounds " +
                     low + " .. " + high);
        app.m_config.RemoveSubKey(nullptr, "DuriRova");
        store("Pairs", "inputs", "srRta", rate);
        store("Pairs", "Spectrograph", "MaxDB", maxDb);
        store("Pairs", "Spectrograph", "DynamicRange", range);
        for (const SettingPair& p : SettingPairs()) {
          store("Pairs", p.key, p.min, low);
          store("Pairs", p.key, p.max, high);
        }
        app.SelectConfig("Pairs");
        app.LoadSettings();
        app.SaveSettings();
        for (const SettingPair& p : SettingPairs()) {
          const double min = std::atof(stored("Pairs", p.key, p.min).c_str());
          const double max = std::atof(stored("Pairs", p.key, p.max).c_str());
          EXPECT_LT(min, max) << p.key << " " << p.min << " .. " << p.max;
        }
      }
    }
  }
  // The reported case: zoom preset 4 reversed at the lowest rate ends at the
  // Nyquist frequency and starts a decade below it.
  app.m_config.RemoveSubKey(nullptr, "DuriRova");
  store("Low", "inputs", "srRta", "1000");
  store("Low", "xzooms", "min3", "1000");
  store("Low", "xzooms", "max3", "500");
  app.SelectConfig("Low");
  app.LoadSettings();
  EXPECT_FLOAT_EQ(app.m_zoomMin[3], 50);
  EXPECT_FLOAT_EQ(app.m_zoomMax[3], 500);
}

TEST_F(SettingsValues, SavedDelaysAreRewrittenEverySave) {
  store("Delays", "SavedDelays\\Old", "delay", "1.000000");
  app.SelectConfig("Delays");
  app.LoadSettings();
  app.m_savedDelays.push_back({"Stage left", 12.5f});
  app.SaveSettings();
  EXPECT_FALSE(test_registry::keyExists(configKey("Delays") + "\\SavedDelays\\Old"));
  EXPECT_EQ(stored("Delays", "SavedDelays\\Stage left", "delay"), "12.500000");
}

}  // namespace
