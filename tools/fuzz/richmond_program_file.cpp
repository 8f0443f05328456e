// EQ program files offered to the Richmond plug-in, read from disk as it
// reads them, each half alone and both; what was read is written back.
#include <eqp_file_io.h>
#include <richmond_file.h>

#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzing::writeInputFile(data, size, ".eqp");
  std::vector<uint8_t> bytes;
  if (!plugin::ReadEqpFile(path, richmond::kFileSize, &bytes)) return 0;
  for (int halves = 1; halves <= 3; ++halves) {
    richmond::RichmondModel model = richmond::DefaultModel();
    std::string comment;
    if (richmond::ReadProgramFile(bytes.data(), bytes.size(), halves & 1, halves & 2, &model, &comment) ==
        richmond::FileCheck::kOk)
      richmond::WriteProgramFile(model, comment);
  }
  return 0;
}
