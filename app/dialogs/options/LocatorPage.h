// The "Impulse / Locator" option page (435): the three measurement sets of
// the delay locator (large, small, impulse), the locator's switches, the
// distance and temperature units and the speed of sound.
#pragma once

#include "OptionsHost.h"
#include "PageFields.h"

#include <afx/CPropertyPage.h>
#include <afx/SettledChoices.h>
#include <afx/CString.h>

class CLocatorLt : public WithSettledChoices<CPropertyPage> {
public:
  enum {
    IDD = 435, kLarge = 1592, kSmall = 1593, kImpulse = 1594, kAverages = 234, kOverlap = 233, kFft = 232,
    kRate = 101, kTimeConstant = 241, kShift0 = 240, kFlip = 1389, kAutoPeak = 242, kWindow = 1038,
    kSetTo0 = 1393, kWarnNot0 = 243, kNeither = 1394, kFeet = 292, kMeters = 293, kFahrenheit = 1871,
    kCelsius = 1872, kSpeed = 1022, kSpeedUnit = 1066, kTemperature = 1023, kTemperatureUnit = 1067
  };
  explicit CLocatorLt(COptionsHost& host) : WithSettledChoices(IDD), m_host(host) {}

  // In: the set in use (1 large, 2 small, 3 impulse), which the page shows
  // first and never changes. In and out: the locator's inputs swapped.
  int m_selector = 1;
  int m_flip = 0;
  int m_changed = 0;  // OK stored the page

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  void OnChooseSet(UINT id);
  void OnFftChanged();
  void OnRateChanged();
  void OnFeet();
  void OnMeters();
  void OnFahrenheit();
  void OnCelsius();
  void OnSpeedEdited();
  void OnTemperatureEdited();
  void OnSoundSpeedChanged();
  void OnTemperatureChanged();
  DECLARE_MESSAGE_MAP()

private:
  // One measurement set as the page edits it.
  struct Set {
    long rate = 0, fft = 0;
    float overlap = 0;
    short frames = 0;
  };
  KaSettings& S() { return m_host.Settings(); }
  Set& Shown() { return m_sets[m_shown - 1]; }
  void LoadSet();
  void StoreSet();
  void ShowTimeConstant();
  void ShowSpeed();
  void ShowTemperature();
  float SpeedShown(float metresPerSecond) const;  // in the unit shown, as the field writes it
  float TemperatureShown(float celsius) const;     // likewise
  bool TypedSpeed(float* typed) const;             // the speed field's number, when the page takes it
  bool TypedTemperature(float* typed) const;       // likewise, in the unit shown
  bool TakeFields();

  COptionsHost& m_host;
  PageFields m_fields;  // the fields as last taken: a refused slip shows its last good value
  Set m_sets[3];
  int m_shown = 1;  // the set on the page
  int m_feet = 0, m_fahrenheit = 0;
  float m_temperature = 0;  // degrees C
  float m_speed = 0;        // m/s
  int m_averages = 0, m_overlapIndex = -1;
  int m_shift0 = 0, m_autoPeak = 0, m_window = 0;
  // A typed speed or temperature not yet taken (its edit has not lost the focus).
  bool m_speedTyped = false, m_temperatureTyped = false, m_writing = false;
};
