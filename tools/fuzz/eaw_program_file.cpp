// EQ program files offered to the EAW plug-in.
#include <eaw_file.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eaw::EawModel model;
  std::string comment;
  if (eaw::ReadEawFile(data, size, &model, &comment) == eaw::FileCheck::kOk) eaw::WriteEawFile(model, comment);
  return 0;
}
