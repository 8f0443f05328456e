// One reference register: a stored trace the user keeps, in one of the two
// banks of twenty (spectrum, transfer; index = group * 4 + slot). Empty until a
// trace is loaded or captured into it; loading and saving come with the
// reference trace files.
#pragma once

#include "ref_header.h"

#include <cstdint>
#include <string>
#include <vector>

class CRefRegister {
public:
  static constexpr int kBankSize = 20;
  static constexpr int kSlotsPerGroup = 4;

  // The register holds a trace (after a load or a capture).
  bool HoldsTrace() const { return state != -1; }
  // Empties the register.
  void Clear();

  int state = -1;
  RefHeader header;
  uint16_t bins = 0;
  std::vector<double> magnitude, phase, coherence;  // dB, per bin
  std::string fileName;
  char weightingName[80] = "None";
  int subtractMark = 0;
};
