// The live input's held buffers as the frame's samples, and the input levels
// over them. A frame moves on by whole buffers, so most of its buffers were
// in the previous frame: their samples move along with what was measured of
// them instead of being converted and measured again. A buffer counts as the
// same only with the same filling: each submission to the driver numbers it anew.
#include <algorithm>
#include <cmath>

#include "engine_log.h"
#include "mm_input.h"
#include "sample_peak.h"

bool CMMInput::ConvertHeld() {
  if (int(slots.size()) != maxHeld || int(heldNow.size()) != maxHeld) return false;
  WiBuf* b = oldestHeld;
  for (int i = 0; i < maxHeld; ++i, b = b->next) {
    if (!(b->header.dwFlags & WHDR_DONE)) {
      KA_LOG(kLogTrace, "CMMInput::newData next(%lx) not done? \n", (unsigned long)(uintptr_t)b);
      return false;
    }
    heldNow[size_t(i)] = b;
  }
  // The slot that held the frame's first buffer, if one did, and the rest follow it.
  int moved = -1;
  for (int s = 0; s < maxHeld && moved < 0; ++s)
    if (slots[size_t(s)].buffer == heldNow[0] && slots[size_t(s)].fill == heldNow[0]->fill) moved = s;
  for (int i = 0; moved >= 0 && i + moved < maxHeld; ++i) {
    const FrameSlot& slot = slots[size_t(i + moved)];
    if (slot.buffer != heldNow[size_t(i)] || slot.fill != heldNow[size_t(i)]->fill) moved = -1;
  }
  int firstNew = 0;
  if (moved >= 0) {
    firstNew = maxHeld - moved;
    if (moved > 0) {
      const size_t from = size_t(moved) * size_t(bufSamples), kept = size_t(firstNew) * size_t(bufSamples);
      std::copy(samplesL + from, samplesL + from + kept, samplesL);
      std::copy(samplesR + from, samplesR + from + kept, samplesR);
      std::copy(slots.begin() + moved, slots.end(), slots.begin());
    }
  }
  const int channelOffset = bytesPerSample(&format);
  for (int i = firstNew; i < maxHeld; ++i) {
    const WiBuf* held = heldNow[size_t(i)];
    KA_LOG(kLogTrace, "CMMInput::newData %lx done nextw %d\n", (unsigned long)(uintptr_t)held, i * bufSamples);
    const auto* data = reinterpret_cast<const uint8_t*>(held->header.lpData);
    pcmToDoubles(data, data + channelOffset, samplesL + size_t(i) * bufSamples, samplesR + size_t(i) * bufSamples,
                 bufSamples, &format);
    FrameSlot& slot = slots[size_t(i)];
    slot = FrameSlot();
    slot.buffer = held;
    slot.fill = held->fill;
  }
  return true;
}

double CMMInput::ChannelLevel(const double* x, int c) {
  // Each slot's peak, measured once per filling, offset and full scale: the
  // largest of them is the frame's, full scale when one clipped.
  const double dc = dcOffset[c];
  bool clipped = false;
  double peak = 0.0;
  for (int i = 0; i < maxHeld; ++i) {
    FrameSlot& slot = slots[size_t(i)];
    if (!slot.measured[c] || slot.measuredDc[c] != dc || slot.measuredFullScale[c] != fullScale) {
      bool reached = false;
      slot.peak[c] = samplePeak(x + size_t(i) * bufSamples, bufSamples, dc, fullScale, &reached);
      slot.clipped[c] = reached;
      slot.measured[c] = true;
      slot.measuredDc[c] = dc;
      slot.measuredFullScale[c] = fullScale;
    }
    clipped = clipped || slot.clipped[c];
    peak = i == 0 ? slot.peak[c] : std::max(peak, slot.peak[c]);
  }
  if (maxHeld <= 0) peak = samplePeak(x, 0, dc, fullScale, &clipped);
  clip[c] = clipped ? 1 : 0;
  if (clipped) peak = fullScale;
  return 20.0 * std::log10(peak) - 20.0 * std::log10(fullScale);
}

void CMMInput::InputLevels() {
  const double l0 = ChannelLevel(samplesL, 0);
  const double l1 = ChannelLevel(samplesR, 1);
  m_live->UpdateLevelMeters(l0, l1);
}
