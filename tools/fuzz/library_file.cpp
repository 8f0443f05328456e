// The look at a library file before the loader maps it: its ELF header,
// program headers and dynamic section (the libraries it needs and where they
// are searched), all read from a file that may be anything. Nothing is mapped.
#include "fuzz_input_file.h"
#include "kernel_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  W32CheckLibraryFile(fuzzing::writeInputFile(data, size, ".so"));
  return 0;
}
