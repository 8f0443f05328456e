// The THD read-out of the free cursor (the power of harmonics 2 to 10 over
// the fundamental's) and the read-outs of the two history displays, which
// read their own images under the mouse.
#include <KaAppServices.h>
#include <tqlog.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Graphs.h"
#include "KaView.h"
#include "Page1.h"

namespace {

KaAppServices* App() { return KaApp(); }

// The arrays below are one longer than this, so a harmonic's number is its index and entry 0 stays
// unused.
constexpr int kHarmonics = 10;

std::string Number(double value, int decimals) {
  const char* text = ftoa(value, decimals, 0);
  // A std::string must not be built from a null pointer, so a null from ftoa reads as an empty
  // text.
  return text ? text : "";
}

// The bin nearest to f: outside the bins only within one spacing of the
// end; between two bins the nearer, the upper on a tie; -1 for none.
int NearestBin(const double* x, int count, double f) {
  if (count <= 0) return -1;
  // A single bin has no spacing to measure by, so only an exact match counts.
  if (count == 1) return f == x[0] ? 0 : -1;
  if (f < x[0]) return x[0] - f <= x[1] - x[0] ? 0 : -1;
  if (f > x[count - 1]) return f - x[count - 1] <= x[count - 1] - x[count - 2] ? count - 1 : -1;
  // The bins must ascend. Starting at 1 keeps x[i - 1] valid. With bins 10, 20, 30 and f = 24 the
  // loop stops at 30, which is 6 away against 4, so bin 1 (20) wins; f = 25 is a tie and gives bin
  // 2.
  int i = 1;
  while (i < count - 1 && x[i] < f) ++i;
  return x[i] - f <= f - x[i - 1] ? i : i - 1;
}

// Without a fundamental or a second harmonic, or with both on one bin, there is nothing to compare
// and the text is empty.
std::string ThdText(const int* index, const double* power) {
  if (index[1] < 0 || index[2] < 0 || index[1] == index[2]) return "";
  double harmonics = 0;
  // Neighbouring harmonics that fall on the same bin are counted once. A harmonic without a bin
  // has power 0 and adds nothing.
  for (int n = 2; n <= kHarmonics; ++n)
    if (index[n] != index[n - 1]) harmonics += power[n];
  if (harmonics > power[1] || power[1] <= 0) return " (THD: >100%)";
  char text[40];
  // This is a ratio of powers, not of amplitudes: a fundamental at 0 dB (1) with a single harmonic
  // at -40 dB (0.0001) reads 0.01%.
  std::snprintf(text, sizeof text, " (THD: %0.2f%%)", harmonics * 100 / power[1]);
  return text;
}

}  // namespace

std::string Graphs::FormatThd() {
  KaAppServices* app = App();
  CKaView* view = CKaView::GetView();
  if (!view) return "";
  int index[kHarmonics + 1];
  double power[kHarmonics + 1] = {};
  // Harmonics that the spectrograph loop skips keep -1, which ThdText takes as missing.
  for (int& i : index) i = -1;
  if (IsSpectrograph()) {
    DevDesc* dev = GetDevDesc();
    short* column = nullptr;
    int rows = 0;
    if (dev) view->spectroColumnAt(dev->xMouse, &column, &rows);
    const double low = app->m_spectroMinY, high = app->m_spectroMaxY;
    const bool linear = app->m_xScale == 1;
    if (!column || rows <= 0 || high <= low || (!linear && low <= 0)) return "";
    for (int n = 1; n <= kHarmonics; ++n) {
      const double f = n * FreeY();
      if (f < low || f > high) continue;
      // The share of the axis height below f. On a logarithmic axis from 20 to 20000, f = 200
      // gives 1/3, which is row 100 of 300.
      const double share = linear ? (f - low) / (high - low)
                                  : (std::log10(f) - std::log10(low)) / (std::log10(high) - std::log10(low));
      // A share of 1 rounds to `rows`, one past the column's end, so the next check drops it.
      const int row = static_cast<int>(std::lround(share * rows));
      if (row < 0 || row >= rows) continue;
      index[n] = row;
      power[n] = std::pow(10.0, column[row] * 0.1);
    }
    return ThdText(index, power);
  }
  double *x = nullptr, *y = nullptr;
  int count = 0;
  const int number = page && page->graph2 == this ? 2 : 1;
  if (!view->getActiveArrays(number, &x, &y, &count)) return "";
  for (int n = 1; n <= kHarmonics; ++n) {
    const int i = NearestBin(x, count, n * FreeX());
    // The bin is kept even when it has no data; its power then stays 0.
    index[n] = i;
    if (i >= 0 && y[i] != TQ_NO_DATA) power[n] = std::pow(10.0, y[i] * 0.1);
  }
  return ThdText(index, power);
}

// The read-out of a history display: what lies under the mouse, whatever
// the cursor kind.
std::string Graphs::HistoryReadout(bool locked, bool difference) {
  KaAppServices* app = App();
  CKaView* view = CKaView::GetView();
  DevDesc* dev = GetDevDesc();
  std::string text = difference ? " [" : " ";
  const std::string end = difference ? "] " : " ";
  if (!view || !dev) return text + end;
  if (IsSpectrograph()) {
    double f = 0, mouseX = 0;
    if (graph) WGGetMousePos(graph, xAxis, yAxis, &mouseX, &f);
    // The frequency goes in by address, so the text below prints what it holds after this call.
    const int level = view->spectroLevelAt(dev->xMouse, dev->yMouse, &f);
    text += f >= 1000 ? Number(f * 0.001, 2) + " kHz" : Number(f, 1) + " Hz";
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, ", %d dB", level);
    text += buffer;
    // The THD replaces the plain ending. A difference read-out only closes its bracket, and a
    // locked one never gets here.
    if (app->IsThdActive() && !locked) {
      if (difference) return text + "] ";
      return text + FormatThd() + " ";
    }
    return text + end;
  }
  const double level = view->splHistoryValueAt(dev->xMouse);
  text += Number(level, 1) + " dB";
  if (app->m_bRunning)
    text += "  (Min " + Number(view->history.spl.minimum, 1) + " dB, Max " + Number(view->history.spl.maximum, 1) +
            " dB)";
  return text + end;
}
