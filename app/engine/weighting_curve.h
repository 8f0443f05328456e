// One user weighting curve of the folder "Weighting": a reference trace
// measured in transfer mode at fixed points per octave, whose 241 values are
// dB offsets at the fixed-points-per-octave frequencies of its sample rate.
#pragma once

#include "ref_file.h"
#include "trace_host.h"

#include <string>
#include <vector>

class COctaveTables;

class WeightingCurve : public CTraceWeighting {
public:
  // Reads the file; true only for a transfer trace at fixed points per octave
  // with its 241 values (anything else cannot be applied and is not a curve).
  bool Load(const char* path, const COctaveTables* tables);
  // The header's comment, else the file name without folder and ".ref"; at most 8 characters.
  void GetName(std::string& name) const;
  // Adds (or, with subtract, takes away) the curve from count levels y over ascending frequencies x.
  void Apply(const double* x, double* y, int count, int subtract) const override;

  WeightingCurve* next = nullptr;
  CRefFile file;

private:
  const COctaveTables* m_tables = nullptr;
  std::vector<double> m_values;  // c[0..240]
};

// The k-th curve of a list (1 the first); null for k < 1 or past its end.
WeightingCurve* WeightingCurveAt(WeightingCurve* list, int k);
// The place of a curve in a list (1 the first); 0 for none or a curve not in it.
int WeightingCurveIndex(const WeightingCurve* list, const WeightingCurve* curve);
// The display names of a list's curves, in list order.
std::vector<std::string> WeightingCurveNames(const WeightingCurve* list);
