// A configuration file received from elsewhere, imported below the program's key.
#include <cstdlib>
#include <string>

#include <CConfig.h>

#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static std::string registry = fuzzing::writeInputFile(nullptr, 0, ".registry.db");
  setenv("KA_REGISTRY", registry.c_str(), 1);  // an empty file: a fresh registry is started in its place
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::writeInputFile(data, size, ".reg");
  CConfig config;
  config.Init("Fuzz", "Software\\VEL\\VEL-Tessra\\Quentro5");
  config.ImportConfig(path.c_str());
  config.RemoveSubKey(nullptr, "Fuzz");
  return 0;
}
