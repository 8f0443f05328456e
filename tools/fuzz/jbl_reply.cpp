// System-exclusive replies of a 280 processor: the identification check, the
// dump decoder, and the model walked over what it accepted.
#include <jbl_wire.h>
#include <program_image.h>
#include <value_tables.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!jbl::HasBssHeader(data, size) || size < 6) return 0;
  jbl::CheckIdResponse(data, size);
  jbl::Image image;
  if (jbl::DecodeDump(data, size, &image).check != jbl::DumpCheck::kOk) return 0;
  for (int h = 0; h < jbl::kHandles; ++h) {
    jbl::IndexToFreq(image[jbl::FreqByte(h)]);
    jbl::LocksOf(image, h);
    if (jbl::IsFilter(h)) jbl::IndexToBandwidth(image[jbl::FilterByte(h, 1)]);
  }
  jbl::ImageToDelayMs(image[52], image[53]);
  return 0;
}
