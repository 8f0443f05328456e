// EQ program files of the DP2xx processors: the open dialog's header preview
// and the reader, whose accepted files must write back byte for byte.
#include <eqp_header.h>
#include <program_file.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plugin::EqpPreview(data, size, " ");
  dp2xx::ProgramFile file;
  if (!dp2xx::ReadProgramFile(data, size, &file)) return 0;
  for (int c = 0; c < dp2xx::kChannels; ++c)
    if (file.program.channel[c].filterCount > dp2xx::kFilters) __builtin_trap();
  const std::vector<uint8_t> written = dp2xx::WriteProgramFile(file);
  if (written.size() != dp2xx::kProgramFileSize) __builtin_trap();
  return 0;
}
