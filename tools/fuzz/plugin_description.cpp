// Plug-in description files (".tdv", ".tsw", ".twz") from the program folder.
#include "fuzz_input_file.h"
#include "plugin_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::writeInputFile(data, size, ".tdv");
  PluginDescription description;
  ReadPluginDescription(path.c_str(), description);
  return 0;
}
