// EQ program files offered to the Sabine plug-in.
#include <sabine_file.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sabine::SabineImage image;
  uint8_t range = 0;
  std::string comment;
  if (sabine::ReadSabineFile(data, size, &image, &range, &comment) == sabine::FileCheck::kOk)
    sabine::WriteSabineFile(image, range, comment);
  return 0;
}
