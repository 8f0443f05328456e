// DFR11EQ EQ program files: the checks, the image taken into a model, and
// the open dialog's preview line.
#include <dfr_file.h>
#include <dfr_model.h>
#include <eqp_file_io.h>

#include <cmath>
#include <cstdlib>

#include "fuzz_input_file.h"

// Feeds the input through the path-based readers, then tries the bytes as a graphic and as a
// non-graphic program, each with a fresh model; input that is refused ends quietly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzing::writeInputFile(data, size, ".eqp");
  (void)dfr::PreviewFile(path.c_str());
  std::vector<uint8_t> bytes;
  if (!plugin::ReadEqpFile(path, dfr::kImageSize, &bytes)) return 0;
  for (bool graphic : {true, false}) {
    if (dfr::CheckProgramFile(bytes, graphic) != dfr::FileCheck::kOk) continue;
    dfr::Model model;
    model.Reset();
    model.graphic = graphic ? 1 : 0;
    model.ResetFilters();
    // The check has already accepted these bytes for this mode, so a refusal to decode them is a
    // contradiction and aborts.
    if (!model.Decode(bytes.data(), bytes.size())) std::abort();
    for (const dfr::FilterRecord& r : model.filter)
      if (!std::isfinite(r.frequency) || !std::isfinite(r.gain) || !std::isfinite(r.bandwidth)) std::abort();
    (void)model.Encode();
  }
  return 0;
}
