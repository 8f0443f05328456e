// Wave files: the one reader behind the wave-file object, the file dialog's
// description, stored impulses and the impulse export.
#include "app/engine/bir_export.h"
#include "app/engine/impulse_response.h"
#include "app/engine/wave_file.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzing::writeInputFile(data, size, ".wav");
  char text[600];
  describeWaveFile(path.c_str(), text, sizeof text, nullptr, nullptr, nullptr, nullptr);
  CWaveFile wave;
  wave.open(path.c_str(), 0, nullptr, nullptr);
  long fft = 0, rate = 0, bytes = 0;
  if (probeStoredImpulse(path.c_str(), 16, 1024, &fft, &rate, &bytes) == StoredImpulseStatus::kOk) {
    std::vector<double> raw;
    readStoredImpulse(path.c_str(), fft, &raw);
  }
  const std::string bir = path + ".bir";
  writeBirFile(path.c_str(), bir.c_str());
  return 0;
}
