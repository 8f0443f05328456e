// Fractional-octave band tables: band centres read from the program's band
// files, the finer tables derived from them, and the band edges.
#pragma once

#include <cstdint>
#include <string>

constexpr int kMaxBands = 300;
// Band centres lie above 0 and at most here; a file outside is refused.
constexpr float kMaxBandCentreHz = 1000000.0f;

struct BandTable {
  uint16_t fraction = 0;  // bands per octave: 1, 3, 6, 12 or 24
  uint16_t count = 0;     // bands in use
  double low[kMaxBands] = {};
  double centre[kMaxBands] = {};
  double high[kMaxBands] = {};
};

// Reads a band file: an integer n, then n centre frequencies in Hz, separated by
// white space. n must lie between 1 and maxCount, the centres must rise and
// lie above 0 and at most kMaxBandCentreHz. On success fills count and
// centre and returns true; otherwise returns false with the reason in *error
// (the system's error text when the file cannot be opened).
bool readBandFile(const char* path, int maxCount, BandTable* table, std::string* error);

// The table of twice the resolution: the source's centres with their geometric
// means in between (2n - 1 bands; one band stays one band).
void deriveHalfBands(const BandTable& source, BandTable* out);

// low = centre·2^(-1/(2v)), high = centre·2^(1/(2v)) for fraction v, the factors
// in single precision.
void setBandEdges(BandTable* table);
