// Bytes from a Symetrix 9022's serial line: the assembler cuts replies out,
// each is checked against a unit ID, and an accepted reply is taken as the
// settings image, a status or a memory name, as the plug-in takes them.
#include <symetrix_model.h>
#include <symetrix_protocol.h>

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  symetrix::ReplyAssembler assembler;
  symetrix::Model model;
  model.Reset();
  char name[symetrix::kNameSize + 1] = {};
  std::vector<uint8_t> reply;
  for (size_t i = 0; i < size; ++i) {
    if (!assembler.Take(data[i], &reply)) continue;
    if (symetrix::CheckReply(reply.data(), reply.size(), 1) != symetrix::ReplyCheck::kOk) continue;
    const uint8_t* body = reply.data() + symetrix::kReplyHeader;
    switch (symetrix::ReplyLength(reply.data())) {
      case symetrix::kImageReplyLength:
        model.DecodeImage(body, symetrix::kImageSize);
        model.ComputeRouting();
        model.EncodeImage();
        break;
      case symetrix::kStatusReplyLength: model.bypass[0] = body[symetrix::kStatusBypassByte] & 1; break;
      case symetrix::kNameReplyLength: std::memcpy(name, body, symetrix::kNameSize); break;
      default: break;
    }
    for (int p = 0; p <= symetrix::kLastLinkedParameter; ++p) model.ParameterBytes(p);
  }
  return 0;
}
