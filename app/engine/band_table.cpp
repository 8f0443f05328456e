/*
 * Builds the tables of frequency bands for banded analysis. Centres are read from a text file or
 * interpolated from a coarser table, and setBandEdges then derives the limits from centres and
 * fraction, so it must run last.
 */
#include "band_table.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <win32/crt.h>

// The centre array must have room for maxCount entries. On failure count is unchanged, but centres
// read so far have already been overwritten.
bool readBandFile(const char* path, int maxCount, BandTable* table, std::string* error) {
  FILE* f = w32_fopen_regular(path);
  if (!f) {
    *error = std::strerror(errno);
    return false;
  }
  int n = 0;
  bool ok = std::fscanf(f, "%d", &n) == 1;
  if (!ok) {
    *error = "The band count cannot be read.";
  } else if (n < 1 || n > maxCount) {
    *error = "The band count " + std::to_string(n) + " is outside 1 to " + std::to_string(maxCount) + ".";
    ok = false;
  }
  for (int i = 0; ok && i < n; ++i) {
    float centre = 0.0f;
    if (std::fscanf(f, "%f", &centre) != 1) {
      *error = "The file holds fewer centre frequencies than its count.";
      ok = false;
    } else if (!(centre > 0.0f && centre <= kMaxBandCentreHz)) {
      // Also refuses nan: the centres later become bin indices.
      *error = "Centre frequency " + std::to_string(i + 1) + " is not between 0 and " +
               std::to_string(int(kMaxBandCentreHz)) + " Hz.";
      ok = false;
    } else if (i > 0 && !(centre > table->centre[i - 1])) {
      *error = "The centre frequencies do not rise from band to band.";
      ok = false;
    } else {
      table->centre[i] = centre;
    }
  }
  std::fclose(f);
  if (ok) table->count = uint16_t(n);
  return ok;
}

// Puts a geometric mean between neighbours: 1000 and 2000 Hz gain 1414.2 Hz. out needs room for 2n
// - 1 centres and must not be source, whose centres are still being read.
void deriveHalfBands(const BandTable& source, BandTable* out) {
  const int n = source.count;
  out->fraction = uint16_t(source.fraction * 2);
  out->count = uint16_t(n > 0 ? 2 * n - 1 : 0);
  for (int k = 0; k < n; ++k) {
    out->centre[2 * k] = source.centre[k];
    if (k + 1 < n)
      out->centre[2 * k + 1] =
          std::pow(10.0, (std::log10(source.centre[k]) + std::log10(source.centre[k + 1])) / 2.0);
  }
}

// Needs a nonzero fraction, which readBandFile does not set. For fraction 1 a 1000 Hz band runs
// from 707.1 to 1414.2 Hz.
void setBandEdges(BandTable* table) {
  const float v = table->fraction;
  const float down = std::pow(2.0f, -1.0f / (2.0f * v));
  const float up = std::pow(2.0f, 1.0f / (2.0f * v));
  for (int i = 0; i < table->count; ++i) {
    table->low[i] = table->centre[i] * down;
    table->high[i] = table->centre[i] * up;
  }
}
