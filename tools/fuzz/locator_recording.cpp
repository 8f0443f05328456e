// The delay locator's temporary recording and its high-pass filter file.
#include "app/engine/impulse_response.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzing::writeInputFile(data, size, ".wav");
  std::vector<double> filter;
  // The same bytes serve as filter file here and as recording below, so one input reaches both
  // readers.
  readFilterFile(path.c_str(), 128, &filter);
  LocatorParams p;
  p.fftSize = 128;
  p.overlap = 0.5;
  p.frames = 3;
  p.fileDelayMs = 0.1;
  // Only the address is stored, so filter must outlive the computation.
  p.filter = &filter;
  ImpulseArrays impulse;
  computeImpulseResponse(path.c_str(), p, &impulse, nullptr);
  return 0;
}
