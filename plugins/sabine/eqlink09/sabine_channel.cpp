/*
 * Sets a channel's record to its defaults, wholly or with its switches kept, and answers lookups
 * on band centres and unused FBX filters.
 */
#include "sabine_channel.h"

#include <cstring>

namespace sabine {

void ResetChannel(SabineChannel* c, int number) {
  // Clears the padding too, so records written raw to a file hold no stray bytes. It must precede
  // the assignments below.
  std::memset(c, 0, sizeof *c);
  c->number = static_cast<int16_t>(number);
  c->outputLevel = kLevelUnity;
  c->knee = 20;
  c->attack = 1;
  c->release = 1;
  c->programEqWidth = 50;
  c->fbxWidth = 1;
  c->fbxTracking = 1;
  c->fbxPersistence = 1;
  for (int16_t& band : c->bands) band = kBandFlat;
  c->selectedGraphic = -1;
  c->selectedFbx = -1;
  // Frequency 0 marks the filter as unused, which FreeFbxFilters counts.
  for (SabineFilter& f : c->fbx) f = {0, 1, 0, 'P', 0};
}

void ResetChannelKeepingSwitches(SabineChannel* c) {
  // Copied first, because ResetChannel wipes the whole record.
  const SabineChannel kept = *c;
  ResetChannel(c, kept.number);
  c->bypass = kept.bypass;
  c->lowCutSlope = kept.lowCutSlope;
  c->highCutSlope = kept.highCutSlope;
}

float GraphicBandFrequency(int band) {
  static const float kCentres[kBands] = {20,   25,   31.5f, 40,   50,   63,   80,    100,   125,   160,  200,
                                         250,  315,  400,   500,  630,  800,  1000,  1250,  1600,  2000, 2500,
                                         3150, 4000, 5000,  6300, 8000, 10000, 12500, 16000, 20000};
  // Band 30 also leaves here, with the same 20000 its table entry holds.
  if (band < 0 || band >= kBands - 1) return 20000;
  return kCentres[band];
}

int FreeFbxFilters(const SabineChannel& c) {
  int free = 0;
  for (const SabineFilter& f : c.fbx)
    if (f.frequency == 0) ++free;
  return free;
}

}  // namespace sabine
