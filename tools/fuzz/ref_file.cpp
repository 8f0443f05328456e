// Reference trace files: the reader, then a register's load in both modes and
// its save of what it read.
#include "fuzz_input_file.h"
#include "silent_ref_host.h"
#include "ref_register.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::writeInputFile(data, size, ".ref");
  SilentRefHost host;
  for (bool transfer : {false, true}) {
    host.transfer = transfer;
    CRefRegister reg;
    if (!reg.Load(path.c_str(), host)) continue;
    FILE* sink = std::tmpfile();
    if (sink) {
      reg.WriteToGroup(sink);
      std::fclose(sink);
    }
    reg.Flip();
  }
  return 0;
}
