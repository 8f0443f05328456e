// What reference registers ask of the program, answered without messages or
// weighting curves, in the mode a fuzz target sets.
#pragma once

#include "ref_register.h"

class SilentRefHost : public CRefRegisterHost {
public:
  bool IsTransferMode() override { return transfer; }
  void ShowMessage(const char*) override {}
  WeightingCurve* FindWeightingCurve(const char*) override { return nullptr; }
  bool transfer = false;
};
