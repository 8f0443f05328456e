// EQ program files offered to the two-channel graphic equalizer's plug-in:
// read, previewed, loaded into an image whose values are looked up, and
// written back.
#include <kt_file.h>
#include <kt_image.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kt::PreviewProgramFile(data, size);
  kt::ProgramFile file;
  if (kt::DecodeProgramFile(data, size, &file) != kt::FileCheck::kOk) return 0;
  kt::Image image = kt::DefaultImage();
  std::memcpy(image.data(), file.settings, kt::kSettingsSize);
  float sum = 0;
  for (int h = 0; h < 2 * kt::kChannelHandles; ++h) sum += kt::HandleFreq(image, h) + kt::HandleGain(image, h);
  (void)sum;
  kt::EncodeProgramFile(image, file.comment, file.kind);
  return 0;
}
