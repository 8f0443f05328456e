#include "LocatorPage.h"

#include "OptionsSheet.h"

#include <afx/AfxReadNumber.h>
#include <afx/DDX.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The FFT sizes of the list, largest first: 512K halving down to 128.
const char* const kFftTexts[] = {"512K", "256K", "128K", "64K", "32K", "16K", "8K", "4K", "2K", "1K", "512", "256", "128"};
constexpr long kLargestFft = 524288;
const char* const kOverlaps[] = {"0", "25", "50", "75"};
constexpr float kFeetPerMetre = 3.281f, kMetresPerFoot = 0.30478513f;
constexpr float kLowestTemperature = -273.2f;

float CelsiusOf(float speed) { return (speed - 331.4f) * 1.6393442f; }
float SpeedAt(float celsius) { return celsius * 0.61f + 331.4f; }
// The speeds the page takes (m/s): from the speed at the lowest temperature (164.748) to the
// largest speed the stored setting keeps.
const float kLowestSpeed = SpeedAt(kLowestTemperature);
constexpr float kHighestSpeed = 2000.0f;
const float kHighestTemperature = CelsiusOf(kHighestSpeed);

// A value as a field writes it ("%.1f"), read back: the bounds the page checks are the ones it shows.
float AsWritten(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return static_cast<float>(std::atof(text));
}

void SetText(HWND page, int id, const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  ::SetDlgItemTextA(page, id, text);
}

// The number in a field, when its whole text reads as one.
bool ItemNumber(HWND page, int id, float* value) {
  char text[64] = "";
  ::GetDlgItemTextA(page, id, text, sizeof text);
  double number = 0;
  if (!AfxReadNumber(text, &number) || std::fabs(number) > static_cast<double>(FLT_MAX)) return false;
  *value = static_cast<float>(number);
  return true;
}

long SelectedNumber(HWND page, int id) {
  const LRESULT item = ::SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0);
  if (item < 0) return 0;
  char text[32] = "";
  ::SendDlgItemMessageA(page, id, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
  return std::atol(text);
}

long SelectedFft(HWND page) {
  const LRESULT item = ::SendDlgItemMessageA(page, CLocatorLt::kFft, CB_GETCURSEL, 0, 0);
  return item >= 0 && item < static_cast<LRESULT>(std::size(kFftTexts)) ? kLargestFft >> item : 0;
}
}  // namespace

BEGIN_MESSAGE_MAP(CLocatorLt, CPropertyPage)
  ON_CONTROL_RANGE(BN_CLICKED, kLarge, kImpulse, OnChooseSet)
  ON_CBN_SELCHANGE(kFft, OnFftChanged)
  ON_CBN_SELCHANGE(kRate, OnRateChanged)
  ON_BN_CLICKED(kFeet, OnFeet)
  ON_BN_CLICKED(kMeters, OnMeters)
  ON_BN_CLICKED(kFahrenheit, OnFahrenheit)
  ON_BN_CLICKED(kCelsius, OnCelsius)
  ON_EN_CHANGE(kSpeed, OnSpeedEdited)
  ON_EN_CHANGE(kTemperature, OnTemperatureEdited)
  ON_EN_KILLFOCUS(kSpeed, OnSoundSpeedChanged)
  ON_EN_KILLFOCUS(kTemperature, OnTemperatureChanged)
END_MESSAGE_MAP()

BOOL CLocatorLt::OnInitDialog() {
  KaSettings& s = S();
  m_sets[0] = {s.m_largeSR, s.m_largeFFT, s.m_largeOverlap, s.m_largeFrames};
  m_sets[1] = {s.m_smallSR, s.m_smallFFT, s.m_smallOverlap, s.m_smallFrames};
  m_sets[2] = {s.m_srImpulse, s.m_fftImpulse, s.m_impulseOverlap, s.m_impulseFrames};
  m_shown = m_selector >= 1 && m_selector <= 3 ? m_selector : 1;
  long rates[16];
  int count = 0;
  m_host.SupportedRates(rates, &count, 16);
  for (int i = 0; i < count; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(rates[i]));
    ::SendDlgItemMessageA(m_hWnd, kRate, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  for (const char* text : kFftTexts) ::SendDlgItemMessageA(m_hWnd, kFft, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  for (const char* text : kOverlaps) ::SendDlgItemMessageA(m_hWnd, kOverlap, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  m_shift0 = s.m_bImpulseShift ? 1 : 0;
  m_autoPeak = s.m_bAutoPeak ? 1 : 0;
  m_window = s.m_bLocateWindow ? 1 : 0;
  m_feet = s.m_bUnitsInFeet ? 1 : 0;
  m_fahrenheit = s.m_bTempInFahrenheit ? 1 : 0;
  m_speed = s.m_speedOfSound;
  m_temperature = CelsiusOf(m_speed);
  LoadSet();
  const BOOL result = CPropertyPage::OnInitDialog();  // fills the controls
  m_writing = true;
  ::CheckRadioButton(m_hWnd, kLarge, kImpulse, kLarge + m_shown - 1);
  ::CheckRadioButton(m_hWnd, kFeet, kMeters, m_feet ? kFeet : kMeters);
  ::CheckRadioButton(m_hWnd, kFahrenheit, kCelsius, m_fahrenheit ? kFahrenheit : kCelsius);
  const int delay = s.m_bSetTo0 ? kSetTo0 : s.m_bWarnNot0 ? kWarnNot0 : kNeither;
  for (int id : {kSetTo0, kWarnNot0, kNeither}) ::CheckDlgButton(m_hWnd, id, id == delay ? BST_CHECKED : BST_UNCHECKED);
  ShowSpeed();
  ShowTemperature();
  m_writing = false;
  return result;
}

void CLocatorLt::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Text(dx, kAverages, m_averages);
  DDV_MinMaxInt(dx, m_averages, 1, 100);
  DDX_CBIndex(dx, kOverlap, m_overlapIndex);
  DDX_Check(dx, kShift0, m_shift0);
  DDX_Check(dx, kFlip, m_flip);
  DDX_Check(dx, kAutoPeak, m_autoPeak);
  DDX_Check(dx, kWindow, m_window);
  if (!dx->m_bSaveAndValidate) return;
  // The speed and the temperature are taken when their fields are left; a slip left in either is
  // refused here, before anything is stored.
  float typed = 0;
  DDX_Text(dx, kSpeed, typed);
  DDV_MinMaxFloat(dx, typed, SpeedShown(kLowestSpeed), SpeedShown(kHighestSpeed));
  // A temperature below the lowest is raised to it; one above the highest is refused as a speed is.
  DDX_Text(dx, kTemperature, typed);
  const float lowest = TemperatureShown(kLowestTemperature);
  DDV_MinMaxFloat(dx, std::max(typed, lowest), lowest, TemperatureShown(kHighestTemperature));
}

float CLocatorLt::SpeedShown(float metresPerSecond) const {
  // As the field writes it, so that the page takes every text it writes itself.
  return AsWritten(m_feet ? metresPerSecond * kFeetPerMetre : metresPerSecond);
}

float CLocatorLt::TemperatureShown(float celsius) const {
  return AsWritten(m_fahrenheit ? celsius * 9.0f * 0.2f + 32.0f : celsius);
}

bool CLocatorLt::TypedSpeed(float* typed) const {
  return ItemNumber(m_hWnd, kSpeed, typed) && *typed >= SpeedShown(kLowestSpeed) && *typed <= SpeedShown(kHighestSpeed);
}

bool CLocatorLt::TypedTemperature(float* typed) const {
  return ItemNumber(m_hWnd, kTemperature, typed) && *typed <= TemperatureShown(kHighestTemperature);
}

// Takes the page's fields. A slip refused is told once and its field, in the focus, shows the last good
// value again: what the field shows is what the page uses. The speed and the temperature are shown again
// from the page's own values, so that neither counts as typed.
bool CLocatorLt::TakeFields() {
  if (m_fields.Take(*this)) return true;
  const HWND focus = ::GetFocus();
  if (focus == ::GetDlgItem(m_hWnd, kSpeed)) ShowSpeed();
  else if (focus == ::GetDlgItem(m_hWnd, kTemperature)) ShowTemperature();
  else return false;
  ::SendMessageA(focus, EM_SETSEL, 0, -1);
  return false;
}

BOOL CLocatorLt::OnKillActive() { return TakeFields(); }

BOOL CLocatorLt::OnSetActive() {
  S().m_lastTab = kOptionsLocator;
  const BOOL active = CPropertyPage::OnSetActive();
  m_fields.Remember(m_hWnd);
  return active;
}

void CLocatorLt::LoadSet() {
  const Set& set = Shown();
  char text[32];
  std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(set.rate));
  const LRESULT rate = ::SendDlgItemMessageA(m_hWnd, kRate, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  ::SendDlgItemMessageA(m_hWnd, kRate, CB_SETCURSEL, static_cast<WPARAM>(rate), 0);
  int fft = -1;
  for (int i = 0; i < static_cast<int>(std::size(kFftTexts)); ++i)
    if ((kLargestFft >> i) == set.fft) fft = i;
  ::SendDlgItemMessageA(m_hWnd, kFft, CB_SETCURSEL, static_cast<WPARAM>(fft), 0);
  ShowTimeConstant();
  m_averages = set.frames;
  m_overlapIndex = static_cast<int>(set.overlap * 100.0f) / 25;
}

void CLocatorLt::StoreSet() {
  Set& set = Shown();
  if (const long rate = SelectedNumber(m_hWnd, kRate)) set.rate = rate;
  if (const long fft = SelectedFft(m_hWnd)) set.fft = fft;
  if (m_overlapIndex >= 0) set.overlap = static_cast<float>(m_overlapIndex) * 25.0f * 0.01f;
  set.frames = static_cast<short>(m_averages);
}

void CLocatorLt::ShowTimeConstant() {
  const long fft = SelectedFft(m_hWnd), rate = SelectedNumber(m_hWnd, kRate);
  char text[64] = "";
  if (fft && rate)
    std::snprintf(text, sizeof text, "%ld / %ld = %ld ms", fft, rate,
                  static_cast<long>(static_cast<double>(fft) / static_cast<double>(rate) * 1000.0));
  ::SetDlgItemTextA(m_hWnd, kTimeConstant, text);
}

void CLocatorLt::OnChooseSet(UINT id) {
  if (!TakeFields()) return;
  StoreSet();
  m_shown = static_cast<int>(id - kLarge) + 1;
  LoadSet();
  m_fields.Show(*this);
}

void CLocatorLt::OnFftChanged() { ShowTimeConstant(); }
void CLocatorLt::OnRateChanged() { ShowTimeConstant(); }

void CLocatorLt::ShowSpeed() {
  m_writing = true;
  SetText(m_hWnd, kSpeed, "%.1f", m_feet ? m_speed * kFeetPerMetre : m_speed);
  ::SetDlgItemTextA(m_hWnd, kSpeedUnit, m_feet ? "feet / sec." : "meters / sec.");
  m_writing = false;
  m_speedTyped = false;
}

void CLocatorLt::ShowTemperature() {
  m_writing = true;
  SetText(m_hWnd, kTemperature, "%.1f", m_fahrenheit ? m_temperature * 9.0f * 0.2f + 32.0f : m_temperature);
  ::SetDlgItemTextA(m_hWnd, kTemperatureUnit, m_fahrenheit ? "degrees F." : "degrees C.");
  m_writing = false;
  m_temperatureTyped = false;
}

void CLocatorLt::OnFeet() {
  if (m_feet) return;
  m_feet = 1;
  ShowSpeed();
}
void CLocatorLt::OnMeters() {
  if (!m_feet) return;
  m_feet = 0;
  ShowSpeed();
}
void CLocatorLt::OnFahrenheit() {
  if (m_fahrenheit) return;
  m_fahrenheit = 1;
  ShowTemperature();
}
void CLocatorLt::OnCelsius() {
  if (!m_fahrenheit) return;
  m_fahrenheit = 0;
  ShowTemperature();
}

void CLocatorLt::OnSpeedEdited() {
  if (!m_writing) m_speedTyped = true;
}
void CLocatorLt::OnTemperatureEdited() {
  if (!m_writing) m_temperatureTyped = true;
}

// A slip (no number, or a value out of the page's range) stays in its field as typed and changes
// nothing: the last good speed is kept, and the check on OK or on leaving the page tells the user.
// A field left untouched takes nothing: leaving it must not overwrite a slip in the other one.
void CLocatorLt::OnSoundSpeedChanged() {
  float typed = 0;
  if (!m_speedTyped || !TypedSpeed(&typed)) return;
  m_writing = true;
  SetText(m_hWnd, kSpeed, "%.1f", typed);
  m_writing = false;
  m_speedTyped = false;
  m_speed = std::clamp(m_feet ? typed * kMetresPerFoot : typed, kLowestSpeed, kHighestSpeed);
  m_temperature = CelsiusOf(m_speed);
  ShowTemperature();
}

void CLocatorLt::OnTemperatureChanged() {
  float typed = 0;
  if (!m_temperatureTyped || !TypedTemperature(&typed)) return;  // a slip, as for the speed
  m_writing = true;
  SetText(m_hWnd, kTemperature, "%.1f", typed);
  m_writing = false;
  m_temperatureTyped = false;
  if (m_fahrenheit) typed = (typed - 32.0f) * 5.0f * 0.11111111f;
  // Below the lowest temperature raised to it; at the highest shown, held to the fastest speed.
  const float clamped = std::clamp(typed, kLowestTemperature, kHighestTemperature);
  m_temperature = clamped;
  m_speed = SpeedAt(m_temperature);
  ShowSpeed();
  if (clamped != typed) ShowTemperature();
}

BOOL CLocatorLt::OnApply() {
  if (!TakeFields()) return FALSE;
  // A value typed last is taken even when its edit never lost the focus.
  if (m_speedTyped) OnSoundSpeedChanged();
  if (m_temperatureTyped) OnTemperatureChanged();
  StoreSet();
  m_changed = 1;
  KaSettings& s = S();
  s.m_largeSR = m_sets[0].rate;
  s.m_largeFFT = m_sets[0].fft;
  s.m_largeOverlap = m_sets[0].overlap;
  s.m_largeFrames = m_sets[0].frames;
  s.m_smallSR = m_sets[1].rate;
  s.m_smallFFT = m_sets[1].fft;
  s.m_smallOverlap = m_sets[1].overlap;
  s.m_smallFrames = m_sets[1].frames;
  s.m_srImpulse = m_sets[2].rate;
  s.m_fftImpulse = static_cast<int>(m_sets[2].fft);
  s.m_impulseOverlap = m_sets[2].overlap;
  s.m_impulseFrames = m_sets[2].frames;
  s.m_bImpulseShift = m_shift0;
  s.m_bUnitsInFeet = m_feet;
  s.m_bTempInFahrenheit = m_fahrenheit;
  s.m_speedOfSound = m_speed;
  s.m_bWarnNot0 = ::IsDlgButtonChecked(m_hWnd, kWarnNot0) == BST_CHECKED;
  s.m_bSetTo0 = ::IsDlgButtonChecked(m_hWnd, kSetTo0) == BST_CHECKED;
  s.m_bAutoPeak = m_autoPeak;
  s.m_bLocateWindow = m_window;
  return CPropertyPage::OnApply();
}
