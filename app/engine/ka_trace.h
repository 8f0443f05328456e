// A display trace: one channel of one input as a graph draws it, narrow band on
// the input's bins or banded by the current band table, with its Y offset, the
// weighting curve, peak hold and the power comparator.
#pragma once

#include <cstdint>
#include <vector>

#include "band_weights.h"
#include "trace_host.h"

struct BandTable;

class CKaTrace {
 public:
  enum {
    kTypeUnbound = 1,
    kTypeLive = 2,
    kTypeReference = 5,
    kTypePeakHold = 7,
    kTypeLiveTimeWindowed = 8,
  };

  explicit CKaTrace(CTraceHost* host);
  ~CKaTrace();
  CKaTrace(const CKaTrace&) = delete;
  CKaTrace& operator=(const CKaTrace&) = delete;

  // Binds the trace; 0, or -1 when its arrays cannot be had.
  int NewInput(int16_t type, int index, int32_t channel, uint8_t flags);
  // The current band table, or the input's bins, as the X axis.
  void NewOctave();
  // Peak-hold store: values to no data, times to 0.
  void ResetAverage();
  // Recomputes y (y2 with second set) from the input.
  void NewData(int second);
  // The plot library's drawing code for a graph kind.
  int GetPlotType(int graphKind);

  uint8_t flags = 0;
  uint8_t graphs = 0;
  int16_t type = kTypeUnbound;
  int32_t channel = 0;
  class CKaInput* input = nullptr;
  float offset = 0.0f;
  const double* x = nullptr;
  std::vector<double> y, y2;
  CKaTrace* peakHold = nullptr;
  std::vector<uint32_t> times;
  uint16_t numPoints = 0;
  float ratio = 1.0f;
  const BandTable* band = nullptr;
  int32_t colour = 0;

 private:
  void Unbind();
  void BandLevels(const double* levels, double* out);
  void UpdatePeakHold();
  void ComparePower();

  CTraceHost* m_host;
  BandWeights weights;        // of the band table in use, kept between frames
  std::vector<double> power;  // the bins' power of the frame being banded
};
