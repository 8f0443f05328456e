/*
 * Fills the frequency tables in dependency order: three band files are read, the two finer tables
 * are derived from the sixth-octave one, and then band edges, sample-rate layouts and the 16-point
 * axis follow. A file that fails ends the run with 0 and leaves the later tables unbuilt, so the
 * tables are complete after a return of 1.
 */
#include "octave_tables.h"

#include <cmath>
#include <string>

#include "engine_log.h"

int COctaveTables::initializeoctaves(const char* programDir, CFileErrorReporter* reporter) {
  struct FileSpec {
    const char* name;
    int slot;
    int fraction;
    int maxCount;
  };
  // The 1/6 table is doubled twice on the way to 1/24 octave, so it may hold
  // at most 75 bands for the 1/24 table to fit.
  const FileSpec files[] = {{"octave1.frq", kOctave, 1, kMaxBands},
                            {"octave3.frq", kThird, 3, kMaxBands},
                            {"octave6.frq", kSixth, 6, (kMaxBands + 3) / 4}};
  for (const FileSpec& f : files) {
    const std::string path = std::string(programDir) + "System\\" + f.name;
    BandTable& t = bands[f.slot];
    t = BandTable();
    t.fraction = uint16_t(f.fraction);
    std::string error;
    if (!readBandFile(path.c_str(), f.maxCount, &t, &error)) {
      KA_LOG(kLogError, "initializeoctaves: %s: %s\n", path.c_str(), error.c_str());
      if (reporter) reporter->ReportFileError(path.c_str(), error.c_str());
      return 0;
    }
  }
  deriveHalfBands(bands[kSixth], &bands[kTwelfth]);
  deriveHalfBands(bands[kTwelfth], &bands[kTwentyFourth]);
  for (BandTable& t : bands) {
    setBandEdges(&t);
    KA_LOG(kLogTrace, "initializeoctaves: level %d, %d bands\n", int(t.fraction), int(t.count));
  }
  const unsigned rates[3] = {44100, 48000, 96000};
  for (int i = 0; i < 3; ++i) buildFppoLayout(&layouts[i], freqs[i], int(rates[i]));
  buildAxis16();
  return 1;
}

void COctaveTables::buildAxis16() {
  // Octave o starts at 22050 / 2^o: o = 10 gives 21.53 at index 0 and o = 1 gives 11025 at index
  // 144.
  for (int o = 10; o >= 1; --o)
    for (int i = 0; i < 16; ++i) axis16[(10 - o) * 16 + i] = (22050.0 / std::pow(2.0, o)) * std::pow(2.0, i / 16.0);
  // Three octaves are replaced by evenly spaced points. From index 64 the step is 344.53125 / 16 =
  // 21.533203125, so the octave at index 80 follows on at 689.0625.
  for (int i = 0; i < 16; ++i) {
    axis16[i] = 21.533203125 + 1.3458252 * i;
    axis16[64 + i] = 344.53125 + 21.533203125 * i;
    axis16[112 + i] = 2756.25 + 172.265625 * i;
  }
  axis16[160] = 22050.0;
}
