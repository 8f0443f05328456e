// The previews of the reference file dialogs: the header of a ".ref" file and
// the description of a ".rgp" group file, read from the file as the dialogs do.
#include "fuzz_input_file.h"
#include "ref_previews.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RefFilePreview preview;
  PreviewRefBytes(data, size, &preview);
  std::string description;
  PreviewGroupBytes(data, size, &description);
  const std::string path = fuzzing::writeInputFile(data, size, ".ref");
  PreviewRefFile(path.c_str(), &preview);
  PreviewGroupFile(path.c_str(), &description);
  return 0;
}
