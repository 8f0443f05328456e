// The equalizer's two channels of six parametric filters as the plug-in
// keeps them: twelve filter records (handles 0..5 channel 1, 6..11
// channel 2; all twelve one channel in Mono), each channel's output gain and
// peak-fix flag, and the access mode that decides which filters the host
// sees and how an edit carries to the partner filter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varicurve {

constexpr int kFilters = 12;
constexpr int kChannelFilters = 6;

// Also the record of an EQ program file: four signed 16-bit values.
struct FilterRecord {
  int16_t freq = 0;
  int16_t bandwidth = 0;
  int16_t gain = 0;
  int16_t handle = 0;
};

enum Access { kMono = 0, kChannel1 = 1, kChannel2 = 2, kLinked = 3 };

struct Model {
  FilterRecord records[kFilters];
  int access = kMono;
  uint8_t outputGain[2] = {25, 25};
  bool peakFix[2] = {false, false};
};

// The filters one value of a record: frequency, bandwidth or gain index.
enum class Field { kFreq, kBandwidth, kGain };

struct HandleRange {
  int first = 0;
  int last = -1;  // -1: empty
};

bool IsHandle(int handle);
int Partner(int handle);
bool IsStereo(int access);
HandleRange FilterRange(int access);
HandleRange LinkedRange(int access);
// "Mono", "Stereo" (any other mode 1..3) or "Unknown".
const char* AccessModeName(int access);
// The host's minor devices: 0 Channel 1, 1 Channel 2, 2 Linked, 3 Mono; another id keeps current.
int AccessOfMinor(int id, int current);
int MinorOfAccess(int access);
// "Mode: Mono", "Mode: Channel 1", ...
const char* AccessModeText(int access);
// "Filter %d", "Channel 1, Filter %d" or "Channel 2, Filter %d".
std::string FilterLabel(int access, int handle);

// A fresh model: every record its own handle, 0 dB gains, 0 dB outputs, bandwidth 0.
Model FreshModel();
// Default frequencies for the access mode and every filter gain 0 dB.
void ResetFilters(Model& model, int access);
// The settings a stored program keeps agree (mono-or-stereo, outputs, peak fix, filter values).
bool SameSettings(const Model& a, const Model& b);

int IndexOf(const FilterRecord& record, Field field);
int LastIndex(Field field);
// Sets a filter's index; with linked, the partner moves by the same step. False (nothing
// changed) when the partner would leave its table.
bool MoveIndex(Model& model, int handle, Field field, int index, bool linked);

// The handles of a range ordered by ascending frequency (the first of equal ones first).
std::vector<int16_t> SortedByFrequency(const Model& model, HandleRange range);
// The handle after (forward) or before h in handle order, cyclically within the range; -1 gives the
// first or the last. -1 for a handle outside the range or an empty range.
int StepInRange(HandleRange range, int h, bool forward);

}  // namespace varicurve
