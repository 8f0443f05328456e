// Dumps from the two-channel graphic equalizer (or from anyone on its MIDI
// line): taken into a settings image, every handle's values looked up, and
// the messages built from the image.
#include <kt_image.h>
#include <kt_wire.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 7 || !kt::HasKtHeader(data, size)) return 0;
  kt::Image image = kt::DefaultImage();
  if (kt::TakeDump(data, size, &image) != kt::DumpCheck::kOk) return 0;
  float sum = 0;
  for (int h = 0; h < 2 * kt::kChannelHandles; ++h) sum += kt::HandleFreq(image, h) + kt::HandleGain(image, h);
  (void)sum;
  for (int c = 0; c < 2; ++c) {
    kt::SortedFilters(image, c);
    kt::FaderBlock(1, image, c);
  }
  kt::EncodeDump(kt::kReplyFullDump, image);
  return 0;
}
