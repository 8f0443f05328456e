#include "program_image.h"

namespace dms {

namespace {

// Combined with the lock owner's name when a program is unlocked.
constexpr uint8_t kOwnerMask[8] = {0x15, 0x2A, 0x0B, 0x34, 0x19, 0x26, 0x0D, 0x32};

const int kPartner3way[kMinorDevices] = {1, 0, 3, 2, 5, 4, 7, 6};
const int kPartner2way[kMinorDevices] = {2, -1, 0, 5, -1, 3, 7, 6};

int UnitsOfShape(int shape) { return shape == 0 ? 1 : (shape <= 4 ? 2 : 4); }

}  // namespace

const char* ConfigurationName(int configuration) {
  static const char* const kNames[] = {"Mono", "3way", "2way"};
  return configuration >= 0 && configuration < 3 ? kNames[configuration] : nullptr;
}

uint8_t ChannelCodeOf(int minorDevice) {
  if (minorDevice < kOutputs) return static_cast<uint8_t>(0x60 + minorDevice);
  return static_cast<uint8_t>(0x20 + (minorDevice - kOutputs));
}

bool IsOutput(int minorDevice) { return minorDevice >= 0 && minorDevice < kOutputs; }

void Program::Reset() {
  std::memset(image, 0, sizeof image);
  filterCount = 0;
  bss::ToDeviceName("", image + kName);
  for (int k = 0; k < kOutputs; ++k) {
    Output(k)[kOutGain] = 50;
    Output(k)[kOutUpperFreq] = 201;
  }
}

int Program::PartnerOf(int minorDevice) const {
  if (!LinkOn() || minorDevice < 0 || minorDevice >= kMinorDevices) return -1;
  switch (Configuration()) {
    case 1: return kPartner3way[minorDevice];
    case 2: return kPartner2way[minorDevice];
    default: return -1;
  }
}

int Program::PartnerFilter(int x) const {
  int run = 0;
  for (int i = x + 1; i < filterCount && (Filter(i)[kFilterLinked] & 1); ++i) ++run;
  const int partner = (run % 2 == 1) ? x + 1 : x - 1;
  return (partner < 0 || partner >= filterCount) ? x : partner;
}

int Program::FilterOrdinal(int x) const {
  int ordinal = 0;
  for (int i = 0; i <= x && i < filterCount; ++i)
    if (Filter(i)[kFilterChannel] == Filter(x)[kFilterChannel]) ++ordinal;
  return ordinal;
}

int Program::CountFilters(uint8_t channelCode) const { return static_cast<int>(FiltersOf(channelCode).size()); }

std::vector<int> Program::FiltersOf(uint8_t channelCode) const {
  std::vector<int> list;
  for (int i = 0; i < filterCount; ++i)
    if (Filter(i)[kFilterChannel] == channelCode) list.push_back(i);
  return list;
}

bool Program::IsLocked(int handle, int minorDevice) const {
  if (handle >= kFirstEdgeHandle && handle < kFirstEdgeHandle + 2 * kOutputs) {
    if (image[kLockFlag] == 0) return false;
    if (!IsOutput(minorDevice)) return false;
    const uint8_t marks = Output(minorDevice)[kOutLockEdges];
    return (handle & 1) ? (marks & 0x04) != 0 : (marks & 0x01) != 0;
  }
  if (handle < 0 || handle >= filterCount) return true;
  if (image[kLockFlag] == 0) return false;
  return (Filter(handle)[kFilterLock] & 1) != 0;
}

bool Program::OutputGainLocked(int minorDevice) const {
  return IsOutput(minorDevice) && image[kLockFlag] != 0 && (Output(minorDevice)[kOutLockGain] & 0x04) != 0;
}

int Program::FreeFilters(int minorDevice, bool* canAdd) const {
  int a = 18, b = 20;
  for (int k = 0; k < kOutputs; ++k) {
    const uint8_t* out = Output(k);
    int units = 0;
    if (out[kOutLowerFreq] >= 1 && out[kOutLowerFreq] <= 200) units += UnitsOfShape(out[kOutLowerShape]);
    if (out[kOutUpperFreq] >= 1 && out[kOutUpperFreq] <= 200) units += UnitsOfShape(out[kOutUpperShape]);
    (k < 2 ? a : b) -= units;
  }
  for (int i = 0; i < filterCount; ++i) {
    const uint8_t code = Filter(i)[kFilterChannel];
    if (code >= 0x62 && code <= 0x65 && b > 0) {
      --b;
    } else {
      --a;
    }
  }
  auto poolB = [](int minor) { return minor >= 2 && minor < kOutputs; };
  const int own = poolB(minorDevice) ? a + b : a;
  const int partner = PartnerOf(minorDevice);
  int free = own;
  bool can = free > 0;
  if (partner >= 0) {
    if (poolB(minorDevice) == poolB(partner)) {
      can = free > 1;
    } else {
      free = a < b ? 2 * a : a + b;
      can = free > 0;
    }
  }
  if (canAdd) *canAdd = can;
  return free;
}

void Program::Unlock() {
  image[kLockFlag] = 0;
  image[kLockData] = image[kLockData + 1] = 0;
  for (int i = 0; i < 3; ++i) Input(i)[4] = Input(i)[5] = 0;
  for (int k = 0; k < kOutputs; ++k) Output(k)[kOutLockEdges] = Output(k)[kOutLockGain] = 0;
  for (int i = 0; i < filterCount; ++i) Filter(i)[0] = Filter(i)[kFilterLock] = 0;
  uint8_t owner[8];
  bss::ToDeviceName("", owner);
  for (int i = 0; i < 8; ++i) image[kLockOwner + i] = owner[i] ^ kOwnerMask[i];
}

bool Program::DiffersFrom(const Program& reference) const {
  if (filterCount != reference.filterCount) return true;
  if (std::memcmp(image + 20, reference.image + 20, kFilterBase - 20) != 0) return true;
  return std::memcmp(image + kFilterBase, reference.image + kFilterBase, 16 * static_cast<size_t>(filterCount)) != 0;
}

}  // namespace dms
