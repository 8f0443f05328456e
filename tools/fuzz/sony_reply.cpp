// Bytes from an SRP-F300's serial line: the receiver cuts replies out for
// each possible command in flight (the first byte picks it), then each reply
// is checked and, when accepted, its setup or memory name decoded.
#include <sony_protocol.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char kHeads[] = {sony::kHello, sony::kBye, '$', 'I', 'J', 'L', 'P', 'Q', 'R', 'S', 'W'};
  const char head = kHeads[data[0] % sizeof kHeads];
  sony::SonyReceiver receiver;
  sony::SonyImage image;
  for (size_t i = 1; i < size; ++i) {
    std::string reply;
    if (!receiver.Take(data[i], sony::ReplyLength(head), &reply)) continue;
    const sony::ReplyCheck check = sony::CheckReply(reply.data(), reply.size(), head, 1);
    if (check.kind != sony::ReplyKind::kAccepted) continue;
    if (check.letter == 'Q') sony::DecodeQPayload(reply.data() + 11, sony::kQPayloadSize, &image);
    sony::MemoryNameReply names;
    if (check.letter == 'I') sony::DecodeNameReply(reply.data(), reply.size(), &names);
  }
  return 0;
}
