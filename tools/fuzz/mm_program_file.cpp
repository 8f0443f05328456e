// MediaMatrix EQ program files: the checks, the model image taken from a
// file, stored again, and the open dialog's preview line.
#include <eqp_file_io.h>
#include <mm_file.h>

#include <cstdlib>

#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzing::writeInputFile(data, size, ".eqp");
  (void)mm::PreviewFile(path.c_str());
  std::vector<uint8_t> bytes;
  if (!plugin::ReadEqpFile(path, mm::kFileSize, &bytes) || bytes.size() < mm::kImageOffset + 1) return 0;
  const char typeChar = static_cast<char>(bytes[mm::kImageOffset]);
  if (mm::CheckProgramFile(bytes, typeChar) != mm::FileCheck::kOk) return 0;
  const mm::ModelImage model = mm::FileModel(bytes);
  if (model.TypeName().size() >= mm::kTypeNameField || model.gain > mm::kFullScale) std::abort();
  for (const auto& filter : model.filters)
    for (uint16_t code : filter)
      if (code > mm::kFullScale) std::abort();
  if (mm::EncodeProgramFile(model, mm::FileComment(bytes)).size() != mm::kFileSize) std::abort();
  return 0;
}
