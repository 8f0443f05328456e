// EQ program files offered to the RAMSA plug-in.
#include <ramsa_file.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ramsa::RamsaImage image;
  std::string comment;
  if (ramsa::ReadRamsaFile(data, size, &image, &comment) == ramsa::FileCheck::kOk) ramsa::WriteRamsaFile(image, comment);
  return 0;
}
