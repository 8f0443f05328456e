// EQ program files offered to the Sony plug-in.
#include <sony_file.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sony::SonyImage image;
  std::string comment;
  if (sony::ReadSonyFile(data, size, &image, &comment) == sony::FileCheck::kOk) sony::WriteSonyFile(image, comment);
  return 0;
}
