// EQ program files of the four-channel equalizer: the header preview of the
// open dialog and the reader of both models' bodies.
#include <ashly_wire.h>
#include <eqp_header.h>
#include <program_file.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plugin::EqpPreview(data, size, " ");
  for (int model : {ashly::kModelGraphic, ashly::kModelParametric}) {
    ashly::Channel channel;
    channel.SetDefaults();
    channel.model = model;
    std::string comment;
    if (ashly::ReadProgramFile(data, size, &channel, &comment)) ashly::WriteMessage(channel, 15);
  }
  return 0;
}
