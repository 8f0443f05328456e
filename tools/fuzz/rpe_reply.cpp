// Bytes from an RPE 228's serial line: gathered as a reply to each request
// type (doubled marks taken as one), decoded, and a read's image looked up
// as the host would draw it; the unit's side parses the same bytes as requests.
#include <rpe_image.h>
#include <rpe_wire.h>

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (uint8_t type : {rpe::kRead, rpe::kQuery, rpe::kWrite, rpe::kRecall, rpe::kMuteOn, rpe::kMuteOff}) {
    rpe::ReplyReader reader(rpe::ReplyLength(type));
    for (size_t i = 0; i < size && !reader.Take(data[i]); ++i) {
    }
    rpe::Reply reply;
    if (rpe::DecodeReply(type, reader.Bytes(), &reply) != rpe::ReplyCheck::kOk || type != rpe::kRead) continue;
    if (!rpe::ImageInRange(reply.image.data())) std::abort();
    for (int band = 0; band < rpe::kBands; ++band)
      if (!std::isfinite(rpe::GainOfIndex(rpe::SignedAt(reply.image, band)))) std::abort();
    (void)rpe::LowCutFrequency(reply.image[rpe::kLowCut]);
    (void)rpe::HighCutFrequency(reply.image[rpe::kHighCut]);
    (void)rpe::Edges(reply.image);
  }
  rpe::RequestParser parser;
  std::vector<uint8_t> woken;
  std::vector<rpe::RequestParser::Frame> frames;
  parser.Take(data, size, &woken, &frames);
  return 0;
}
