// Messages from the MIDI port offered to the TC 1128 plug-in as replies.
#include <tc_wire.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t device = size > 2 ? data[2] : 0;
  tc::Reply reply = tc::DecodeReply(data, size, device);
  if (reply.kind == tc::ReplyKind::kProgram) {
    reply.image.Limit();
    for (int b = 0; b < tc::kBands; ++b) (void)tc::IndexToGain(reply.image[b], reply.image[tc::kRange]);
    (void)tc::ProgramWrite(device, reply.image);
  }
  return 0;
}
