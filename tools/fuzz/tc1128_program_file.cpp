// EQ program files offered to the TC 1128 plug-in.
#include <tc_file.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  tc::Image image;
  std::string comment;
  if (tc::DecodeProgramFile(bytes, &image, &comment)) {
    image.Limit();
    tc::EncodeProgramFile(image, comment);
  }
  return 0;
}
