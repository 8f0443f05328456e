// EQ program files offered to the Symetrix 9022 plug-in.
#include <symetrix_file.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  symetrix::Model model;
  model.Reset();
  std::string comment;
  if (symetrix::ReadSymetrixFile(data, size, &model, &comment) == symetrix::FileCheck::kOk) {
    symetrix::WriteSymetrixFile(model, comment);
    model.ComputeRouting();
    // Runs after the write, so the links cannot change what was written. Parameters run from 0
    // through kLastLinkedParameter, the last one included.
    for (int p = 0; p <= symetrix::kLastLinkedParameter; ++p) model.ApplyLink(p);
  }
  return 0;
}
