// EQ program files offered to the Mackie DX8 plug-in.
#include <mackie_file.h>
#include <mackie_tables.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mackie::Image image;
  image.Reset();
  std::string comment;
  if (mackie::ReadMackieFile(data, size, &image, &comment)) {
    mackie::WriteMackieFile(image, comment);
    // The indexes come from the image as the reader left it, so the lookups meet whatever values
    // an accepted file can carry; their results are dropped.
    for (int o = 0; o < mackie::kOutputs; ++o) {
      mackie::ThresholdFromIndex(image.At(mackie::OutputOffset(o, mackie::field::kThreshold)));
      mackie::RatioFromIndex(image.At(mackie::OutputOffset(o, mackie::field::kRatio)));
      mackie::AttackFromIndex(image.At(mackie::OutputOffset(o, mackie::field::kAttack)));
      mackie::ReleaseFromIndex(image.At(mackie::OutputOffset(o, mackie::field::kRelease)));
      mackie::MakeupGainFromIndex(image.At(mackie::OutputOffset(o, mackie::field::kMakeup)));
    }
  }
  // A refused file returns 0 too, so the replay counts it as executed.
  return 0;
}
