// Bytes from a Mackie DX8's serial line: the assembler cuts frames out, each
// is decoded for the log and checked against a unit ID, and an accepted one
// is taken into the image or the memory names, as the plug-in takes them.
#include <mackie_protocol.h>
#include <mackie_tables.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mackie::FrameAssembler assembler;
  mackie::Image image;
  image.Reset();
  mackie::MemoryNames names;
  std::vector<uint8_t> frame;
  // Decoding the raw input too: the log reads frames of any shape.
  mackie::DecodeFrame(data, size);
  for (size_t i = 0; i < size; ++i) {
    if (!assembler.Take(data[i], &frame)) continue;
    mackie::DecodeFrame(frame.data(), frame.size());
    if (mackie::ApplyReply(frame.data(), frame.size(), 300, image, names) != mackie::ReplyCheck::kApplied) continue;
    for (int offset = 0; offset < static_cast<int>(mackie::kImageSize); ++offset) {
      mackie::GainFromIndex(image.At(offset));
      mackie::LevelFromIndex(image.At(offset));
      mackie::AttackFromIndex(image.At(offset));
      mackie::ReleaseFromIndex(image.At(offset));
    }
  }
  return 0;
}
