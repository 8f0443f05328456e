/*
 * Works directly on the raw program image, finding fields through the layout so that one set of
 * methods serves processors with different records. Link state and configuration decide an
 * output's partner, which in turn shapes the filter budget. Lock queries all end in MaskHas, which
 * honours a record's mask only while its gate byte is set, and Unlock clears both sides. Nothing
 * here sends to the processor; callers do that after changing the image.
 */
#include "program_image.h"

#include <algorithm>

namespace dms {

namespace {

// Combined with the lock owner's name when a DMS 1 program is unlocked.
constexpr uint8_t kOwnerMask[8] = {0x15, 0x2A, 0x0B, 0x34, 0x19, 0x26, 0x0D, 0x32};

}  // namespace

// A wide gain is stored low byte first, unlike the delay counts: index 300 is kept as 2C 01 and
// read back as 44 + 256.
int Program::OutputGain(int k) const {
  const uint8_t* gain = Output(k) + L().out.gain;
  return L().out.wideGain ? gain[0] | (gain[1] << 8) : gain[0];
}

void Program::SetOutputGainIndex(int k, int index) {
  uint8_t* gain = Output(k) + L().out.gain;
  gain[0] = static_cast<uint8_t>(index);
  if (L().out.wideGain) gain[1] = static_cast<uint8_t>(index >> 8);
}

void Program::Reset() {
  // The zero fill comes first, as the name, gains and upper edges written after it would otherwise
  // be lost. Lower edges keep index 0.
  std::memset(image, 0, sizeof image);
  filterCount = 0;
  bss::ToDeviceName("", image + kName);
  for (int k = 0; k < L().outputs; ++k) {
    SetOutputGainIndex(k, L().outputGain.zero);
    Output(k)[L().out.upperFreq] = static_cast<uint8_t>(L().upperOff);
  }
}

int Program::PartnerOf(int minorDevice) const {
  if (!LinkOn() || !L().ValidMinor(minorDevice)) return -1;
  const int configuration = Configuration();
  // Configuration 0 has no partners even with the link on, and the upper check keeps a stray image
  // byte from indexing past the partner table.
  if (configuration <= 0 || configuration >= L().configurations) return -1;
  return L().partners[configuration][minorDevice];
}

// Linked filters stand in adjacent pairs, so the parity of the flagged run after x tells which
// half x is. With filters 0 to 3 flagged, x = 0 counts 3 and gets 1, while x = 1 counts 2 and gets
// 0. The flag of x itself is not tested, so ask only for a linked filter.
int Program::PartnerFilter(int x) const {
  int run = 0;
  for (int i = x + 1; i < filterCount && (Filter(i)[L().filter.linked] & 1); ++i) ++run;
  const int partner = (run % 2 == 1) ? x + 1 : x - 1;
  return (partner < 0 || partner >= filterCount) ? x : partner;
}

int Program::FilterOrdinal(int x) const {
  int ordinal = 0;
  const int channel = L().filter.channel;
  for (int i = 0; i <= x && i < filterCount; ++i)
    if (Filter(i)[channel] == Filter(x)[channel]) ++ordinal;
  return ordinal;
}

int Program::CountFilters(uint8_t channelCode) const { return static_cast<int>(FiltersOf(channelCode).size()); }

std::vector<int> Program::FiltersOf(uint8_t channelCode) const {
  std::vector<int> list;
  for (int i = 0; i < filterCount; ++i)
    if (Filter(i)[L().filter.channel] == channelCode) list.push_back(i);
  return list;
}

bool Program::MaskHas(const uint8_t* record, const int masks[2], uint16_t bits) const {
  for (int m = 0; m < 2; ++m) {
    // A negative offset means the layout lacks that mask or gate, and a zero gate byte switches
    // its mask off. Either mask can lock on its own.
    if (masks[m] < 0 || L().gate[m] < 0 || image[L().gate[m]] == 0) continue;
    const uint8_t* word = record + masks[m];
    const uint16_t value = L().bigEndianMasks ? static_cast<uint16_t>(word[0] << 8 | word[1])
                                              : static_cast<uint16_t>(word[1] << 8 | word[0]);
    if (value & bits) return true;
  }
  return false;
}

bool Program::IsLocked(int handle, int minorDevice) const {
  if (handle >= kFirstEdgeHandle && handle < kFirstEdgeHandle + 2 * L().outputs) {
    const int out = L().OutputIndex(minorDevice);
    if (out < 0) return false;
    // Even handles are lower edges and odd ones upper edges; the output comes from minorDevice,
    // not from the handle.
    const int bit = (handle & 1) ? L().upperEdgeLockBit : L().lowerEdgeLockBit;
    return MaskHas(Output(out), L().outputMask, static_cast<uint16_t>(1u << bit));
  }
  // A handle that names no filter counts as locked, which also keeps Filter from being read
  // outside the table.
  if (handle < 0 || handle >= filterCount) return true;
  return MaskHas(Filter(handle), L().filterMask, L().filterLockBits);
}

bool Program::OutputGainLocked(int minorDevice) const {
  const int out = L().OutputIndex(minorDevice);
  return out >= 0 && MaskHas(Output(out), L().outputMask, static_cast<uint16_t>(1u << L().outputGainLockBit));
}

// Edges that are on, a nonzero phase and each filter use up units of two pools. Filters on channel
// codes from 0x62 draw on pool B first and fall back on pool A; the others use pool A alone.
int Program::FreeFilters(int minorDevice, bool* canAdd) const {
  int a = L().poolA, b = L().poolB;
  auto cost = [this](int shape) { return shape >= 0 && shape < L().shapes ? L().shape[shape].cost : 0; };
  for (int k = 0; k < L().outputs; ++k) {
    const uint8_t* out = Output(k);
    int units = 0;
    if (EdgeOn(out[L().out.lowerFreq])) units += cost(out[L().out.lowerShape]);
    if (EdgeOn(out[L().out.upperFreq])) units += cost(out[L().out.upperShape]);
    if (L().out.phase >= 0 && out[L().out.phase] != 0) ++units;
    (k < L().outputsOnPoolA ? a : b) -= units;
  }
  for (int i = 0; i < filterCount; ++i) {
    if (Filter(i)[L().filter.channel] >= 0x62 && b > 0) {
      --b;
    } else {
      --a;
    }
  }
  auto poolB = [this](int minor) { return L().ChannelCode(minor) >= 0x62; };
  auto own = [&](int minor) { return poolB(minor) ? a + b : a; };
  const int partner = PartnerOf(minorDevice);
  int free = own(minorDevice);
  bool can = free > 0;
  if (partner >= 0) {
    const bool sameSide = poolB(minorDevice) == poolB(partner);
    if (L().smallerOfPartnerBudget) {
      free = std::min(free, own(partner));
      can = free >= (sameSide ? 2 : 1);
    } else if (sameSide) {
      can = free > 1;
    } else {
      // A pair across the pools takes units from both sides, so a small pool A is the limit: a = 3
      // and b = 5 give 6, whereas a = 5 and b = 3 give 8, as B's side can borrow from A.
      free = a < b ? 2 * a : a + b;
      can = free > 0;
    }
  }
  if (canAdd) *canAdd = can;
  return free;
}

void Program::Unlock() {
  for (int gate : L().gate)
    if (gate >= 0) image[gate] = 0;
  for (int byte : L().lockData)
    if (byte >= 0) image[byte] = 0;
  auto clearMasks = [](uint8_t* record, const int masks[2]) {
    for (int m = 0; m < 2; ++m)
      if (masks[m] >= 0) record[masks[m]] = record[masks[m] + 1] = 0;
  };
  for (int i = 0; i < L().inputRecords; ++i) clearMasks(Input(i), L().inputMask);
  for (int k = 0; k < L().outputs; ++k) clearMasks(Output(k), L().outputMask);
  // Only the first filterCount records are cleared, so the count must be right before unlocking.
  for (int i = 0; i < filterCount; ++i) clearMasks(Filter(i), L().filterMask);
  if (L().ownerName) {
    uint8_t owner[8];
    bss::ToDeviceName("", owner);
    for (int i = 0; i < 8; ++i) image[kLockOwner + i] = owner[i] ^ kOwnerMask[i];
  }
}

// Bytes below 20, which hold the program number and name, do not count as a difference, nor do
// those from compareEnd up to compareResume. The counts are compared first so that the last memcmp
// covers equally long tables.
bool Program::DiffersFrom(const Program& reference) const {
  if (filterCount != reference.filterCount) return true;
  const int base = L().filterBase, end = L().compareEnd, resume = L().compareResume;
  if (std::memcmp(image + 20, reference.image + 20, static_cast<size_t>(end - 20)) != 0) return true;
  if (std::memcmp(image + resume, reference.image + resume, static_cast<size_t>(base - resume)) != 0) return true;
  return std::memcmp(image + base, reference.image + base, 16 * static_cast<size_t>(filterCount)) != 0;
}

}  // namespace dms
