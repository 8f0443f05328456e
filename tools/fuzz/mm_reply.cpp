// Replies of the MediaMatrix system, byte by byte as they come off the line:
// the reader's states, the accepted replies and their values, and each value
// through every conversion the plug-in shows a control with.
#include <mm_model.h>
#include <mm_wire.h>

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mm::ReplyReader reader;
  mm::ReplyReader::State state = mm::ReplyReader::kMore;
  for (size_t i = 0; i < size && state == mm::ReplyReader::kMore; ++i) state = reader.Take(data[i]);
  if (reader.Bytes().size() > mm::kMaxReply) std::abort();
  // Whether a reply answers a command: against itself it always does.
  if (state == mm::ReplyReader::kComplete && !mm::AnswersCommand(reader.Bytes(), reader.Bytes())) std::abort();
  mm::AnswersCommand(reader.Bytes(), "J");
  uint16_t value = 0;
  if (state != mm::ReplyReader::kComplete || !mm::ReplyValue(reader.Bytes(), &value)) return 0;
  if (value > mm::kFullScale) std::abort();
  mm::BlockType type;
  type.maximumDelay = 1000;
  for (int graphic : {0, 1}) {
    type.graphic = graphic;
    const double quantities[] = {mm::CodeToFreq(value), mm::CodeToWidth(value), mm::CodeToLevel(value, type),
                                 mm::CodeToGain(value, type), mm::CodeToDelay(value, type)};
    for (double q : quantities)
      if (!std::isfinite(q)) std::abort();
    if (mm::LevelToCode(mm::CodeToLevel(value, type), type) != value) std::abort();
  }
  return 0;
}
