/*
 * Loads a curve from a reference file and adds it to, or subtracts it from, a trace by
 * interpolating between its points. Load must succeed before Apply has any effect. The curves form
 * a singly linked list through next, which the functions at the end walk, counting from 1.
 */
#include "weighting_curve.h"

#include "octave_tables.h"

#include <win32/crt.h>
#include <win32/window_text.h>

#include <cstring>
#include <string>

namespace {
constexpr int kPoints = 241;
constexpr double kNoData = 100000.0;
}  // namespace

bool WeightingCurve::Load(const char* path, const COctaveTables* tables) {
  m_tables = tables;
  if (!file.Read(path)) return false;
  const RefHeader& h = file.header;
  if (h.channelMode != 2 || h.fftSize != 0xFFFF || file.GetBins() != kPoints) {
    file.unset();
    return false;
  }
  m_values = file.GetData(0);
  return static_cast<int>(m_values.size()) == kPoints;
}

void WeightingCurve::GetName(std::string& name) const {
  std::string text = file.header.comment;
  if (text.empty()) {
    text = file.fileName;
    size_t slash = text.find_last_of("\\/");
    if (slash != std::string::npos) text.erase(0, slash + 1);
    // The extension is matched without regard to case, so "Hall.REF" becomes "Hall".
    if (text.size() >= 4 && _stricmp(text.c_str() + text.size() - 4, ".ref") == 0) text.erase(text.size() - 4);
  }
  name = W32CutText(text, 8);
}

void WeightingCurve::Apply(const double* x, double* y, int count, int subtract) const {
  // Without a complete curve and its tables the levels stay as they are.
  if (file.header.fftSize != 0xFFFF || static_cast<int>(m_values.size()) != kPoints || !m_tables) return;
  const double* f = m_tables->FreqsFor(file.header.sampleRate);
  const double* c = m_values.data();
  auto use = [&](int i, double v) {
    // A level of exactly kNoData marks a point without a measurement; shifting it would make it
    // look like a real one.
    if (y[i] == kNoData) return;
    y[i] = subtract ? y[i] - v : y[i] + v;
  };
  // One index runs through three stretches: points up to the first curve frequency take the first
  // value, those between are interpolated, and those beyond the last take the last value. Since i
  // and j only move forward, x must ascend.
  int i = 0;
  for (; i < count && x[i] <= f[0]; ++i) use(i, c[0]);
  int j = 0;
  for (; i < count && x[i] <= f[kPoints - 1] && j < kPoints; ++i) {
    while (j < kPoints && x[i] > f[j]) ++j;
    if (j >= kPoints) break;
    if (j == 0) {
      use(i, c[0]);
      continue;
    }
    // Linear in hertz: between 100 Hz at 1 dB and 104 Hz at 2 dB, 101 Hz gets 1.25 dB.
    use(i, c[j - 1] + (x[i] - f[j - 1]) / (f[j] - f[j - 1]) * (c[j] - c[j - 1]));
  }
  for (; i < count; ++i) use(i, c[kPoints - 1]);
}

WeightingCurve* WeightingCurveAt(WeightingCurve* list, int k) {
  if (k < 1) return nullptr;
  WeightingCurve* curve = list;
  for (int i = 1; curve && i < k; ++i) curve = curve->next;
  return curve;
}

int WeightingCurveIndex(const WeightingCurve* list, const WeightingCurve* curve) {
  int k = 1;
  for (const WeightingCurve* c = list; c && curve; c = c->next, ++k)
    if (c == curve) return k;
  return 0;
}

std::vector<std::string> WeightingCurveNames(const WeightingCurve* list) {
  std::vector<std::string> names;
  for (const WeightingCurve* curve = list; curve; curve = curve->next) {
    std::string name;
    curve->GetName(name);
    names.push_back(name);
  }
  return names;
}
