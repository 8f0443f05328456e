// EQ program files of the 280 plug-in: the header preview of the open dialog
// and the reader of the body.
#include <eqp_header.h>
#include <jbl_wire.h>
#include <program_file.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plugin::EqpPreview(data, size);
  jbl::Image image;
  if (!jbl::ReadProgramFile(data, size, "eqlink28", &image)) return 0;
  uint8_t dump[jbl::kDumpSize];
  jbl::EncodeDump(image, 0, 0, dump);
  jbl::Image back;
  jbl::DecodeDump(dump, sizeof dump, &back);
  return 0;
}
