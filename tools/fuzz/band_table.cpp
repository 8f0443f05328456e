// Band files from the program folder: the reader, then the derived table and edges.
#include "band_table.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::writeInputFile(data, size, ".frq");
  static BandTable table, derived;
  table = BandTable{};
  std::string error;
  if (!readBandFile(path.c_str(), kMaxBands / 2, &table, &error)) return 0;
  deriveHalfBands(table, &derived);
  setBandEdges(&derived);
  return 0;
}
