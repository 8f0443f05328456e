// Parsing the loopback card's settings.
#include "loopback_settings.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <tqlog.h>
#include <win32/mm.h>

namespace w32mm {
namespace {

// Turns a comma-separated text of key=value items into LoopbackSettings, starting from the
// struct's defaults and overwriting one field for each accepted item. Each row of the table ties a
// key to a member pointer and an inclusive range, so one loop serves all keys. The environment
// reader sends its text through the same parser and logs the problems collected on the way.
struct Key {
  const char *name;
  double LoopbackSettings::*field;
  double low, high;
};

const Key keys[] = {
    {"delay_ms", &LoopbackSettings::delayMs, 0, 2000},   {"gain_db", &LoopbackSettings::gainDb, -120, 40},
    {"eq_hz", &LoopbackSettings::eqHz, 10, 96000},        {"eq_db", &LoopbackSettings::eqDb, -40, 40},
    {"eq_q", &LoopbackSettings::eqQ, 0.1, 50},            {"noise_db", &LoopbackSettings::noiseDb, -1000, 0},
    {"source_db", &LoopbackSettings::sourceDb, -1000, 0},
};

std::string Trim(const std::string &s) {
  // Both searches fail together on a blank string, so testing the first is enough.
  size_t a = s.find_first_not_of(" \t");
  size_t b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A number with a dot as decimal point whatever the locale.
bool ParseNumber(const std::string &text, double *value) {
  if (text.empty()) return false;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double v;
  in >> v;
  // The eof test rejects trailing characters: "3.5ms" stops at the m and fails.
  if (in.fail() || !in.eof()) return false;
  *value = v;
  return true;
}

}  // namespace

LoopbackSettings ParseLoopbackSettings(const std::string &text, std::string *problems) {
  LoopbackSettings s;
  std::string report;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string item = Trim(text.substr(start, end - start));
    start = end + 1;
    if (item.empty()) continue;
    size_t eq = item.find('=');
    // Without '=' eq is npos and the whole item becomes the name; the npos test below keeps eq + 1
    // from wrapping to 0.
    std::string name = Trim(item.substr(0, eq));
    const Key *key = nullptr;
    for (const Key &k : keys)
      if (name == k.name) key = &k;
    double value = 0;
    if (key == nullptr) {
      report += "unknown key \"" + name + "\"\n";
    } else if (eq == std::string::npos || !ParseNumber(Trim(item.substr(eq + 1)), &value)) {
      report += "no number for \"" + name + "\"\n";
    } else if (value < key->low || value > key->high) {
      report += "\"" + name + "\" out of range\n";
    } else {
      // A key given twice keeps its last valid value.
      s.*(key->field) = value;
    }
  }
  if (problems != nullptr) *problems = report;
  return s;
}

LoopbackSettings LoopbackSettingsFromEnvironment() {
  const char *text = std::getenv(W32_LOOPBACK_ENV);
  if (text == nullptr) return LoopbackSettings();
  std::string problems;
  LoopbackSettings s = ParseLoopbackSettings(text, &problems);
  if (!problems.empty()) _log(1, "loopback card, %s: %s", W32_LOOPBACK_ENV, problems.c_str());
  return s;
}

}  // namespace w32mm
