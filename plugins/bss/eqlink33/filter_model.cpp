/*
 * Decides which of the twelve filter records an access mode shows, and changes, compares, orders
 * and labels them. The functions keep no state: the caller passes the model or the mode, and the
 * range from FilterRange or LinkedRange goes on to SortedByFrequency or StepInRange. Records hold
 * table indices, not values, and MoveIndex checks its index against LastIndex before it writes.
 * FreshModel is the start for a new model, since it alone gives the records their handles.
 */
#include "filter_model.h"

#include <cstdio>

#include <utility>

#include "value_tables.h"

namespace varicurve {

namespace {
// Frequency indices, 30 steps apart. In Mono the upper six lie midway between these (27, 42, 57,
// 72 and so on), so the twelve filters are spread evenly.
constexpr int16_t kStereoFreqs[kChannelFilters] = {27, 57, 87, 117, 147, 177};
constexpr int16_t kMonoUpperFreqs[kChannelFilters] = {42, 72, 102, 132, 162, 192};
}  // namespace

bool IsHandle(int handle) { return handle >= 0 && handle < kFilters; }
// Works both ways: 2 gives 8, and 8 gives 14 % 12 = 2.
int Partner(int handle) { return (handle + kChannelFilters) % kFilters; }
bool IsStereo(int access) { return access != kMono; }

// Linked shows channel 1's filters, as does any unknown mode; the partners come from LinkedRange.
HandleRange FilterRange(int access) {
  switch (access) {
    case kMono: return {0, 11};
    case kChannel2: return {6, 11};
    default: return {0, 5};
  }
}

HandleRange LinkedRange(int access) { return access == kLinked ? HandleRange{6, 11} : HandleRange{}; }

const char* AccessModeName(int access) {
  if (access == kMono) return "Mono";
  if (access >= kChannel1 && access <= kLinked) return "Stereo";
  return "Unknown";
}

int AccessOfMinor(int id, int current) {
  switch (id) {
    case 0: return kChannel1;
    case 1: return kChannel2;
    case 2: return kLinked;
    case 3: return kMono;
    default: return current;
  }
}

// The reverse of AccessOfMinor for the four modes; any other value gives Mono's device.
int MinorOfAccess(int access) {
  switch (access) {
    case kChannel1: return 0;
    case kChannel2: return 1;
    case kLinked: return 2;
    default: return 3;
  }
}

const char* AccessModeText(int access) {
  switch (access) {
    case kMono: return "Mode: Mono";
    case kChannel1: return "Mode: Channel 1";
    case kChannel2: return "Mode: Channel 2";
    default: return "Mode: Linked";
  }
}

// Channel 2 counts from 1 again: handle 6 is its filter 1. Linked labels a filter as channel 1's.
std::string FilterLabel(int access, int handle) {
  char text[40];
  if (access == kMono) std::snprintf(text, sizeof text, "Filter %d", handle + 1);
  else if (access == kChannel2) std::snprintf(text, sizeof text, "Channel 2, Filter %d", handle - 5);
  else std::snprintf(text, sizeof text, "Channel 1, Filter %d", handle + 1);
  return text;
}

Model FreshModel() {
  Model model;
  for (int h = 0; h < kFilters; ++h) {
    model.records[h].gain = kZeroGain;
    model.records[h].handle = static_cast<int16_t>(h);
  }
  model.outputGain[0] = model.outputGain[1] = kZeroOutput;
  ResetFilters(model, kMono);
  return model;
}

// Bandwidths, output gains, peak fix and the model's access mode stay as they are; the argument
// only chooses the frequencies.
void ResetFilters(Model& model, int access) {
  for (int k = 0; k < kChannelFilters; ++k) {
    model.records[k].freq = kStereoFreqs[k];
    model.records[k + kChannelFilters].freq = access == kMono ? kMonoUpperFreqs[k] : kStereoFreqs[k];
  }
  for (FilterRecord& record : model.records) record.gain = kZeroGain;
}

// Channel 1, Channel 2 and Linked count as the same mode, so a change among them is no difference
// in settings.
bool SameSettings(const Model& a, const Model& b) {
  if (IsStereo(a.access) != IsStereo(b.access)) return false;
  for (int c = 0; c < 2; ++c)
    if (a.outputGain[c] != b.outputGain[c] || a.peakFix[c] != b.peakFix[c]) return false;
  for (int h = 0; h < kFilters; ++h) {
    const FilterRecord &x = a.records[h], &y = b.records[h];
    if (x.freq != y.freq || x.bandwidth != y.bandwidth || x.gain != y.gain) return false;
  }
  return true;
}

int IndexOf(const FilterRecord& record, Field field) {
  switch (field) {
    case Field::kFreq: return record.freq;
    case Field::kBandwidth: return record.bandwidth;
    default: return record.gain;
  }
}

int LastIndex(Field field) {
  switch (field) {
    case Field::kFreq: return kFreqSteps - 1;
    case Field::kBandwidth: return kBandwidthSteps - 1;
    default: return kGainSteps - 1;
  }
}

namespace {
int16_t& Slot(FilterRecord& record, Field field) {
  switch (field) {
    case Field::kFreq: return record.freq;
    case Field::kBandwidth: return record.bandwidth;
    default: return record.gain;
  }
}
}  // namespace

// Both new indices are checked before either is written. Linked filters keep their distance: one
// moved from 31 to 36 takes its partner from 10 to 15.
bool MoveIndex(Model& model, int handle, Field field, int index, bool linked) {
  if (!IsHandle(handle) || index < 0 || index > LastIndex(field)) return false;
  int16_t& own = Slot(model.records[handle], field);
  if (linked) {
    int16_t& partner = Slot(model.records[Partner(handle)], field);
    const int moved = partner + (index - own);
    if (moved < 0 || moved > LastIndex(field)) return false;
    partner = static_cast<int16_t>(moved);
  }
  own = static_cast<int16_t>(index);
  return true;
}

// Only the handles are sorted; the records stay in place, because a handle is also a record's
// position.
std::vector<int16_t> SortedByFrequency(const Model& model, HandleRange range) {
  std::vector<int16_t> list;
  for (int h = range.first; h <= range.last; ++h) list.push_back(static_cast<int16_t>(h));
  for (size_t i = 0; i < list.size(); ++i) {
    size_t lowest = i;
    for (size_t j = i + 1; j < list.size(); ++j)
      if (model.records[list[j]].freq < model.records[list[lowest]].freq) lowest = j;
    std::swap(list[i], list[lowest]);
  }
  return list;
}

// The empty range is tested first, as -1 would otherwise return a filter that is not there. In
// 6..11, forward from 11 gives 6, and from 2 gives -1.
int StepInRange(HandleRange range, int h, bool forward) {
  if (range.last < range.first) return -1;
  if (h == -1) return forward ? range.first : range.last;
  if (h < range.first || h > range.last) return -1;
  if (forward) return h == range.last ? range.first : h + 1;
  return h == range.first ? range.last : h - 1;
}

}  // namespace varicurve
