// The table of the configuration values moved by CKaApp::LoadSettings and
// CKaApp::SaveSettings: registry key, value name, text form, member, default.
#pragma once

#include <KaSettings.h>

#include <CConfig.h>

#include <cmath>
#include <span>
#include <string>

enum class SettingForm {
  Int,     // "%d", read with strtoul in base 0
  Short,   // a 16-bit member, stored like an int
  Bool,    // "%d" of 0 or 1; any non-zero number reads as 1
  Long,    // "%ld"
  Real,    // "%f" of a float member
  Double,  // "%f" of a double member, written through single precision
  Text,    // the characters as they are, bounded by the member's size
  Rect,    // "%d, %d, %d, %d" (left, top, right, bottom)
  Bands,   // 300 characters "1" or "0", one per band
};

enum SettingFlags : unsigned {
  kReadOnly = 1,   // read at load, never written back
  kWriteOnly = 2,  // written at save; at load the member takes the default instead
  kNotForDummy = 4,
};

// Real numbers beyond this size are never meant: every real the program
// computes and draws with stays far inside it.
constexpr double kSettingRealLimit = 1e7;

struct SettingDesc {
  const char* key;
  const char* name;
  SettingForm form;
  void* (*member)(KaSettings&);
  int size;  // bytes of a text member
  double number;                       // default of a number
  const char* text;                    // default of a text
  double (*derived)(const KaSettings&);  // default computed from values read before, or null
  unsigned flags;
  // The legal range of a number: a stored value outside is clamped into it,
  // one that is not a number at all takes the default. Without a range of its
  // own, a whole number keeps its type's range and a real stays within
  // kSettingRealLimit.
  double lo = -HUGE_VAL, hi = HUGE_VAL;
  // For values that must be one of a set (FFT sizes): one outside takes the default.
  bool (*legal)(double) = nullptr;
};

// Every value in the order in which the load reads them.
std::span<const SettingDesc> SettingsTable();

void LoadSetting(CConfig& config, KaSettings& settings, const SettingDesc& desc);
// What is wrong with a stored text for the value of that key and name (letter case ignored): "" when it is
// not one of the table's numbers or reads whole as one the setting takes; else the fault in words.
std::string StoredNumberFault(const std::string& key, const std::string& name, const std::string& text);
// The same for a value an import would write under the product's key: only the values of a configuration's own
// keys ("<section>\<configuration>\<key>") are checked.
std::string ImportedNumberFault(const char* section, const std::string& key, const std::string& name,
                                const std::string& text);
// A range stored as two values, a minimum and a maximum, by key and value names.
struct SettingPair {
  const char* key;
  const char* min;
  const char* max;
  bool frequencies;  // in Hz, on a logarithmic axis
};
std::span<const SettingPair> SettingPairs();

// After the values of a key are loaded: ranges stored as pairs that are not in
// order go back to their defaults together; where the defaults themselves
// are not in order (they follow other values), the minimum is moved below the
// maximum. Every pair is in order afterwards.
void EnforceSettingPairs(KaSettings& settings, const char* key);
void SaveSetting(CConfig& config, KaSettings& settings, const SettingDesc& desc);

// A stored window rectangle: all four numbers -1 for an empty text; else
// missing numbers are -1 and a negative left or top moves the rectangle so
// that it becomes 0 (keeping its size).
void ParseRectString(const char* text, RECT* rect);
