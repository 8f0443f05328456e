// A stored reference trace presented as an analysis input (type 5): the
// displays read it like the live input. It holds data only in the mode it was
// captured in. Traces come in from a register or a capture (LoadTrace) or as
// the average of several references (AverageTraces).
#pragma once

#include "kainput.h"
#include "ref_header.h"

class COctaveTables;
class WeightingCurve;

class CRefInput : public CKaInput {
public:
  enum { kStateEmpty = 1, kStateHoldsTrace = 3 };

  explicit CRefInput(CAnalysisHost* host, const COctaveTables* octaves = nullptr);
  ~CRefInput() override;

  int IsValid() override { return state != kStateEmpty; }
  int Process() override { return NewData(); }
  int NewData() override;
  int HasNewData() override { return IsValid(); }
  void Reset() override {}
  // fftSize 0xFFFF: a banded trace of 241 points (161 in the older layout);
  // else b + 1 narrow bins. 0, or -1 when the arrays cannot be had.
  int setFFT(uint32_t rate, int32_t fftSize, uint16_t b) override;

  // Takes a trace: header, weighting, and the per-bin magnitude (dB), raw
  // phase and coherence (null: none). With subtractCurve the curve is taken
  // out of the magnitude once. 1, or 0 with the input empty.
  int LoadTrace(const RefHeader& source, const char* weighting, WeightingCurve* curve, int subtractCurve,
                const double* magnitude, const double* rawPhase, const double* coherence);
  // The average of count inputs (their Y offsets included); 1, or 0 with the input empty.
  int AverageTraces(const RefHeader& source, CRefInput* const* inputs, int count);
  // Frees the arrays; the input is empty again.
  void Clear();
  float GetOffset() const { return header.yOffset; }
  void SetOffset(float db) { header.yOffset = db; }
  void GetHeader(RefHeader* destination) const { *destination = header; }
  const char* GetComment() const { return header.comment; }
  void SetComment(const char* text);
  int16_t GetChannelMode() const { return header.channelMode; }
  // A transfer trace smoothed again with the current smoothing type
  // (magnitude, phase and what follows from the phase).
  void Resmooth();
  // Toggles the flipped flag and negates the magnitude (a transfer trace is smoothed again).
  void Flip();
  int IsFlipped() const { return (header.flags & kRefFlagFlipped) != 0; }
  int IsAveraged() const { return (header.flags & kRefFlagAveraged) != 0; }
  const char* GetWeightingName() const { return weightingName; }
  void SetOctaves(const COctaveTables* octaves) { m_octaves = octaves; }

  int16_t state = kStateEmpty;
  RefHeader header;
  WeightingCurve* weighting = nullptr;  // the curve applied to the trace, none
  char weightingName[80] = "None";
  int showing = 0;  // the reference is displayed

private:
  void SmoothTransfer();
  void SmoothAll();
  const COctaveTables* m_octaves;
};
