// The six channels of a WZ-DM35 in the units the host and the dialogs work
// in: two inputs (graphic bands with a high-pass edge, or parametric bands)
// and four outputs (bands, and in the crossover configurations a high-pass
// and a low-pass edge). Every change goes into the image first and is then
// queued as a write of the changed byte.
#pragma once

#include <string>

#include "ramsa_image.h"

namespace ramsa {

constexpr int kHighPassHandle = 27, kLowPassHandle = 28;

// What the channels change and where their writes go.
class ImageEditor {
public:
  virtual RamsaImage& EditImage() = 0;
  // Queues a write of length image bytes from offset (for the graphic
  // cursor, offset 29, length is the value written there).
  virtual void QueueWrite(size_t offset, int length) = 0;

protected:
  ~ImageEditor() = default;
};

// The channel-wide settings the System Control pages and the panel show.
enum class Param {
  kLevel, kSendLevelA, kSendLevelB, kDelay, kDelayB, kEqOn, kGraphicGain, kGraphicQ,
  kCompOn, kThreshold, kRatio, kAttack, kRelease, kGateOn, kGateLevel, kGateRelease, kPhase, kMute
};

// The frequency limits of a filter: off positions of -1 do not exist.
struct FreqRange {
  int lowest = 0, highest = 0, lowOff = -1, highOff = -1, step = 1;
};

class CRamsaChannel {
public:
  CRamsaChannel(ImageEditor& editor, int channel) : m_editor(editor), m_channel(channel) {}
  virtual ~CRamsaChannel() = default;
  CRamsaChannel(const CRamsaChannel&) = delete;
  CRamsaChannel& operator=(const CRamsaChannel&) = delete;

  bool IsInput() const { return m_channel < kInputs; }
  int Channel() const { return m_channel; }
  // Whether the channel has this band or edge now.
  bool HasFilter(int handle) const;
  bool IsBand(int handle) const { return handle >= 0 && handle < Image().FilterCount(m_channel); }
  bool IsEdge(int handle) const;

  // Filter values; -1 for a handle the channel does not have or a value it has not.
  int GetFreq(int handle, float* hz) const;
  int GetGain(int handle, float* db) const;
  int GetQ(int handle, float* q) const;
  std::string FreqText(int handle) const;
  std::string GainText(int handle) const;
  std::string BandwidthText(int handle) const;
  int SetFreq(int handle, const std::string& text);
  int SetGain(int handle, const std::string& text);
  int SetBandwidth(int handle, const std::string& text);
  int StepFreq(int handle, bool up);
  int StepGain(int handle, bool up);
  int StepBandwidth(int handle, bool up);
  // Output bands' types and edges' shapes.
  int SetFilterType(int handle, int type);
  int GetFilterTypeIndex(int handle, int* type) const;
  // The host's filter type code (bell, shelf, crossover edge); -1 when none.
  int FilterTypeCode(int handle, unsigned* code) const;
  // Queues every byte of the filter, as a resend of it.
  int QueueFilter(int handle);
  // After every band was flattened: bands at 40 Hz, 80 Hz, ... (outputs as peaking bands).
  void SpreadFlatBands();
  FreqRange GetFreqRange(int handle) const;

  // Channel settings as texts (empty when the channel has the setting not in
  // the current configuration), set from a text or stepped by one index; a
  // change is written and queued, an unchanged value or a step at the end of
  // its range queues nothing. Check-box settings read "0" or "1".
  bool HasParam(Param param) const;
  std::string ParamText(Param param) const;
  int SetParam(Param param, const std::string& text);
  int StepParam(Param param, bool up);

protected:
  const RamsaImage& Image() const { return m_editor.EditImage(); }
  RamsaImage& Edit() { return m_editor.EditImage(); }
  bool Graphic() const { return IsInput() && !Image().ParametricInputs(); }
  // Offsets of a filter's bytes; 0 when the filter has none.
  size_t FreqByte(int handle) const;
  size_t GainByte(int handle) const;
  size_t QByte(int handle) const;
  size_t TypeByte(int handle) const;
  void Write(size_t offset, int value, int length = 1);
  // Where a setting lives in the image; 0 when the channel does not have it now.
  size_t ParamByte(Param param) const;
  int ParamIndex(Param param) const;
  int SetParamIndex(Param param, int index);

  ImageEditor& m_editor;
  int m_channel;
};

// Text to number as the dialogs and the host's values arrive: a decimal
// number limited to -20000..20000.
double ParseValue(const std::string& text);
// Adding 0.5 and dropping the fraction.
int RoundIndex(double value);

}  // namespace ramsa
