/*
 * Translates between element handles with plain indices and the packed bytes of a channel's
 * record. ElementOf turns model and handle into a kind of element, and the index getters and
 * setters switch on that kind to find the bytes. Settings common to both models go through
 * LayoutOf and At, which pick offset and array by the same model field. That field therefore has
 * to be right before any other method is used.
 */
#include "channel_record.h"

#include "value_tables.h"

namespace ashly {

namespace {

constexpr Layout kGraphicLayout{28, 29, 30, 31, 32, 33, 34, 38};
constexpr Layout kParametricLayout{54, 55, 56, 57, 58, 59, 60, 64};
constexpr int kLowShelfFreq = 48, kLowShelfGain = 50, kHighShelfFreq = 51, kHighShelfGain = 53;
// Added to the high shelf's index before it is split over two bytes and subtracted on reading:
// index 10 is stored as 163, that is 81 and low bit 1.
constexpr int kHighShelfBias = 153;

// The byte and bit of a parametric element's enable.
bool EnableBit(int handle, int* byte, uint8_t* bit) {
  // Seven bells fill the first byte, since a MIDI data byte has seven usable bits. Bell 3 is mask
  // 0x08 in byte 65, bell 9 is mask 0x04 in byte 66.
  if (handle >= 0 && handle < 7) {
    *byte = kBellEnableLow;
    *bit = static_cast<uint8_t>(1u << handle);
  } else if (handle >= 7 && handle < kBells) {
    *byte = kEnableHigh;
    *bit = static_cast<uint8_t>(1u << (handle - 7));
  } else if (handle == kLowShelf || handle == kHighShelf) {
    *byte = kEnableHigh;
    *bit = handle == kLowShelf ? kLowShelfIn : kHighShelfIn;
  } else {
    // The outputs are left unwritten here, so callers test the result before using them.
    return false;
  }
  return true;
}

}  // namespace

// The same number means different things per model: 14 is a band on the graphic and the high-pass
// on the parametric. An unknown model gives None for every handle, which makes the index getters
// return -1 and the index setters do nothing.
Element ElementOf(int model, int handle) {
  if (handle < 0 || (handle & 0x8000)) return Element::None;
  if (model == kModelGraphic) {
    if (handle < kBands) return Element::Band;
    if (handle == 28) return Element::HighPass;
    if (handle == 29) return Element::LowPass;
  } else if (model == kModelParametric) {
    if (handle < kBells) return Element::Bell;
    if (handle == kHighShelf) return Element::HighShelf;
    if (handle == kLowShelf) return Element::LowShelf;
    if (handle == 14) return Element::HighPass;
    if (handle == 15) return Element::LowPass;
  }
  return Element::None;
}

int HighPassHandle(int model) { return model == kModelGraphic ? 28 : 14; }
int LowPassHandle(int model) { return model == kModelGraphic ? 29 : 15; }

// An unknown model falls to the parametric layout, as it does in Record(), so offset and array
// still match.
const Layout& LayoutOf(int model) { return model == kModelGraphic ? kGraphicLayout : kParametricLayout; }

int Channel::FreqIndex(int handle) const {
  switch (ElementOf(model, handle)) {
  case Element::HighPass: return At(LayoutOf(model).highPass);
  case Element::LowPass: return At(LayoutOf(model).lowPass);
  // An eight-bit index is split into its upper seven bits and its lowest bit. A bell keeps the low
  // bit in bit 6 of the next byte, a shelf in bit 0: bell index 137 is 68 and 0x40.
  case Element::Bell: return (parametric[4 * handle] << 1) | ((parametric[4 * handle + 1] >> 6) & 1);
  case Element::LowShelf: return (parametric[kLowShelfFreq] << 1) | (parametric[kLowShelfFreq + 1] & 1);
  case Element::HighShelf:
    return ((parametric[kHighShelfFreq] << 1) | (parametric[kHighShelfFreq + 1] & 1)) - kHighShelfBias;
  default: return -1;
  }
}

void Channel::SetFreqIndex(int handle, int index) {
  // The record is sent as MIDI data, where bit 7 must stay clear.
  const auto byte = [](int v) { return static_cast<uint8_t>(v & 0x7F); };
  switch (ElementOf(model, handle)) {
  case Element::HighPass: At(LayoutOf(model).highPass) = byte(index); break;
  case Element::LowPass: At(LayoutOf(model).lowPass) = byte(index); break;
  case Element::Bell:
    parametric[4 * handle] = byte(index >> 1);
    parametric[4 * handle + 1] = static_cast<uint8_t>((index & 1) << 6);
    break;
  case Element::LowShelf:
    parametric[kLowShelfFreq] = byte(index >> 1);
    parametric[kLowShelfFreq + 1] = static_cast<uint8_t>(index & 1);
    break;
  case Element::HighShelf:
    parametric[kHighShelfFreq] = byte((index + kHighShelfBias) >> 1);
    parametric[kHighShelfFreq + 1] = static_cast<uint8_t>((index + kHighShelfBias) & 1);
    break;
  default: break;
  }
}

int Channel::GainIndex(int handle) const {
  switch (ElementOf(model, handle)) {
  case Element::Band: return graphic[handle];
  case Element::Bell: return parametric[4 * handle + 3];
  case Element::LowShelf: return parametric[kLowShelfGain];
  case Element::HighShelf: return parametric[kHighShelfGain];
  default: return -1;
  }
}

void Channel::SetGainIndex(int handle, int index) {
  const auto value = static_cast<uint8_t>(index & 0x7F);
  switch (ElementOf(model, handle)) {
  case Element::Band: graphic[handle] = value; break;
  case Element::Bell: parametric[4 * handle + 3] = value; break;
  case Element::LowShelf: parametric[kLowShelfGain] = value; break;
  case Element::HighShelf: parametric[kHighShelfGain] = value; break;
  default: break;
  }
}

// Repeating the call with the same value changes nothing, unlike ToggleSwitch.
void Channel::SetSwitch(uint8_t bit, bool on) {
  uint8_t& byte = At(LayoutOf(model).switches);
  byte = static_cast<uint8_t>(on ? (byte | bit) : (byte & ~bit));
}

bool Channel::ElementIn(int handle) const {
  int byte = 0;
  uint8_t bit = 0;
  if (model != kModelParametric || !EnableBit(handle, &byte, &bit)) return false;
  return (parametric[byte] & bit) != 0;
}

void Channel::ToggleElementIn(int handle) {
  int byte = 0;
  uint8_t bit = 0;
  if (model == kModelParametric && EnableBit(handle, &byte, &bit)) parametric[byte] ^= bit;
}

bool Channel::ShelfSteep(int handle) const {
  if (model != kModelParametric) return false;
  if (handle == kLowShelf) return (parametric[64] & kLowShelfSteep) != 0;
  if (handle == kHighShelf) return (parametric[64] & kHighShelfSteep) != 0;
  return false;
}

void Channel::SetShelfSteep(int handle, bool steep) {
  if (model != kModelParametric || (handle != kLowShelf && handle != kHighShelf)) return;
  // The model check above matters: on a graphic channel SetSwitch would put the shelf bits into
  // the graphic switch byte.
  SetSwitch(handle == kLowShelf ? kLowShelfSteep : kHighShelfSteep, steep);
}

int Channel::Delay() const {
  // Bit 7 of the delay sits in a byte of its own. 1000 samples are 3, 104 and 1: 3 * 256 + 104 +
  // 128.
  if (model == kModelGraphic)
    return ((graphic[35] & 0x3F) << 8) | (graphic[36] & 0x7F) | ((graphic[37] & 1) << 7);
  return ((parametric[61] & 0x7F) << 8) | (parametric[62] & 0x7F) | ((parametric[63] & 1) << 7) |
         (((parametric[63] >> 1) & 1) << 15);
}

void Channel::SetDelay(int samples) {
  if (samples < 0) samples = 0;
  // Without the limit the masks below would wrap the value: 16384 on the graphic model would
  // become 0.
  if (samples > MaxDelay()) samples = MaxDelay();
  if (model == kModelGraphic) {
    graphic[35] = static_cast<uint8_t>((samples >> 8) & 0x3F);
    graphic[36] = static_cast<uint8_t>(samples & 0x7F);
    graphic[37] = static_cast<uint8_t>((samples >> 7) & 1);
  } else {
    parametric[61] = static_cast<uint8_t>((samples >> 8) & 0x7F);
    parametric[62] = static_cast<uint8_t>(samples & 0x7F);
    // Bit 15 moves to bit 1 here. 40000 samples are stored as 28, 64 and 2: 7168 + 64 + 32768.
    parametric[63] = static_cast<uint8_t>(((samples >> 7) & 1) | (((samples >> 15) & 1) << 1));
  }
}

// Resets both records, whichever model the channel has, and leaves the model itself as it was.
void Channel::SetDefaults() {
  const uint8_t highPass = static_cast<uint8_t>(FreqToIndex(Element::HighPass, 20.0f));
  const uint8_t lowPass = static_cast<uint8_t>(FreqToIndex(Element::LowPass, 20100.0f));
  mute = false;
  // Zero also clears the delay and the switch byte; the parametric fill below clears the bell and
  // shelf enables too.
  graphic.fill(0);
  for (int b = 0; b < kBands; ++b) graphic[b] = kGraphicGainZero;
  for (int i = 28; i <= 32; ++i) graphic[i] = 64;
  graphic[33] = highPass;
  graphic[34] = lowPass;

  const int saved = model;
  // The setters go by the model. On a graphic channel SetGainIndex would otherwise overwrite the
  // bands just set, and SetFreqIndex would do nothing.
  model = kModelParametric;
  parametric.fill(0);
  for (int f = 0; f < kBells; ++f) {
    SetFreqIndex(f, 136);
    SetBandwidthIndex(f, BandwidthToIndex(0.5f));
    SetGainIndex(f, kBellGainZero);
  }
  SetFreqIndex(kLowShelf, FreqToIndex(Element::LowShelf, 99.21f));
  SetFreqIndex(kHighShelf, FreqToIndex(Element::HighShelf, 10079.37f));
  SetGainIndex(kLowShelf, kShelfGainZero);
  SetGainIndex(kHighShelf, kShelfGainZero);
  for (int i = 54; i <= 58; ++i) parametric[i] = 64;
  parametric[59] = highPass;
  parametric[60] = lowPass;
  model = saved;
}

}  // namespace ashly
