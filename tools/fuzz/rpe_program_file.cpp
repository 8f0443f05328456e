// EQ program files offered to the RPE 228's plug-in: previewed, checked,
// and an accepted image looked up and written back byte for byte.
#include <rpe_file.h>
#include <rpe_image.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)rpe::PreviewProgramFile(data, size);
  rpe::ProgramFile file;
  if (rpe::DecodeProgramFile(data, size, &file) != rpe::FileCheck::kOk) return 0;
  float sum = 0;
  for (int band = 0; band < rpe::kBands; ++band) sum += rpe::GainOfIndex(rpe::SignedAt(file.image, band));
  (void)sum;
  const std::vector<uint8_t> again = rpe::EncodeProgramFile(file.image, file.comment);
  for (size_t i = 104; i < rpe::kFileSize; ++i)
    if (again[i] != data[i]) std::abort();
  return 0;
}
