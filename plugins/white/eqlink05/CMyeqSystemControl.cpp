// The device's side of its System Control window: opening, focusing and
// closing it, its dialog keys, and what its pages ask of the device.
#include <afx/ModuleState.h>

#include <algorithm>
#include <cstring>

#include "CMyeq.h"
#include "white_convert.h"
#include "white_system_control.h"

using namespace white;

// Carries out what the System Control pages ask by editing the device's model image and then
// queueing messages that bring the unit into line with it. Raised delays are cut back when the
// channels' total goes over a shared budget, and a crossover edge that fails the capacity check is
// undone with nothing queued. A refresh does nothing while no window is open.
void CMyeq::RefreshSystemControl() {
  if (CSystemControlDlg* window = m_systemControl.Get()) window->RefreshPages();
}

void CMyeq::ApplyDelays(const double* delayMs) {
  int32_t kept[kChannels];
  long long sum = 0;
  WhiteChannel* channels = m_model.image.channels;
  for (int c = 0; c < kChannels; ++c) {
    kept[c] = channels[c].delay;
    // Comparing as floats leaves the stored sample count alone when the page hands back the value
    // already held.
    if (static_cast<float>(delayMs[c]) != static_cast<float>(DelaySamplesToMs(kept[c])))
      channels[c].delay = DelayMsToSamples(delayMs[c]);
    sum += channels[c].delay;
  }
  const long long excess = sum - (m_model.channelCount > 2 ? kMaxDelay : kSmallUnitDelayBudget);
  for (int c = 0; c < kChannels; ++c) {
    // Lowered delays are queued in this pass and raised ones in the next, so the unit gives up
    // delay before it is asked for more. A cut stops at the old value: a raise from 480 to 960
    // with an excess of 600 falls back to 480.
    if (channels[c].delay < kept[c]) QueueMessage(kChannelDelay, kWrite, c);
    else if (excess > 0) channels[c].delay -= static_cast<int32_t>(std::min<long long>(channels[c].delay - kept[c], excess));
  }
  for (int c = 0; c < kChannels; ++c)
    if (channels[c].delay > kept[c]) QueueMessage(kChannelDelay, kWrite, c);
}

void CMyeq::ApplyCrossoverEdge(int output, bool high, int shape, std::optional<int> frequency) {
  if (output < 0 || output >= std::min(m_model.channelCount, kOutputs)) return;
  const int channel = output + kInputs;
  const int handle = high ? kHighEdge : kLowEdge;
  WhiteOutput& o = m_model.image.outputs[output];
  uint32_t& has = high ? o.hasHighEdge : o.hasLowEdge;
  uint32_t& edgeObject = high ? o.highEdgeObject : o.lowEdgeObject;
  const int object = HandleObject(m_model.image, channel, handle);
  if (shape == 0) {
    if (object >= 0) {
      m_model.image.objects[object].inUse = 0;
      QueueMessage(kSelectObject, kWrite, object);
      QueueMessage(kDeleteObject, kWrite, object);
    }
    has = 0;
    return;
  }
  if (shape < 1 || shape > 13) return;
  int order = 0, family = 0;
  CrossoverShapeFromIndex(shape, &order, &family);
  if (object >= 0) {
    DspObject& edge = m_model.image.objects[object];
    const uint32_t hz = frequency ? static_cast<uint32_t>(ClampFreq(*frequency)) : edge.params[0];
    // The frequency is clamped before this test, so a request that clamps to the present value
    // sends nothing.
    if (CrossoverShapeToIndex(static_cast<int>(edge.params[1]), static_cast<int>(edge.params[2])) == shape &&
        edge.params[0] == hz)
      return;
    // The capacity check takes no edge as argument and weighs the model, so the edit is made in
    // place first and this copy restores it on refusal.
    const DspObject before = edge;
    edge.params[0] = hz;
    edge.params[1] = static_cast<uint32_t>(order);
    edge.params[2] = static_cast<uint32_t>(family);
    if (CapacityAllows(0.0)) SendObject(channel, handle, true);
    else edge = before;
    return;
  }
  const int created = AllocDspObject(m_model.image);
  if (created < 0) return;
  DspObject& edge = m_model.image.objects[created];
  edge.channel = static_cast<uint8_t>(channel);
  // The top of the band is ended by a low-pass filter, hence the crossed names.
  edge.type = high ? kCrossLowPass : kCrossHighPass;
  edge.out = 0;
  // A new edge starts at the end of the band, whatever frequency the page shows.
  edge.params[0] = high ? 20000 : 20;
  edge.params[1] = static_cast<uint32_t>(order);
  edge.params[2] = static_cast<uint32_t>(family);
  edgeObject = static_cast<uint32_t>(created);
  // A refused edge is blanked again, and its flag is set only after this check.
  if (!CapacityAllows(0.0)) {
    edge = DspObject{};
    return;
  }
  static constexpr int kEdgeParams[3] = {1, 2, 0};
  QueueNewObject(created, kEdgeParams);
  has = 1;
}
