// EQ program files of the FDS plug-ins: the first byte picks the processor
// (FDS-336, FDS-334, FDS-366, FDS-355), the rest is the file.
#include <eqp_header.h>
#include <fds33x_layout.h>
#include <fds355_layout.h>
#include <fds366_layout.h>
#include <program_file.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const dms::Layout* layouts[] = {&dms::kFds336Layout, &dms::kFds334Layout, &dms::kFds366Layout, &dms::kFds355Layout};
  const char* tags[] = {"FDS-336", "FDS-334", "FDS-366", "FDS-355"};
  const int which = data[0] % 4;
  ++data, --size;
  plugin::EqpPreview(data, size);
  dms::Program program(*layouts[which]);
  if (dms::ReadProgramFile(data, size, tags[which], &program) != dms::ProgramFileCheck::kOk) return 0;
  bool canAdd = false;
  for (int minor = program.L().firstMinor; minor <= program.L().LastMinor(); ++minor) program.FreeFilters(minor, &canAdd);
  for (int i = 0; i < program.filterCount; ++i) program.PartnerFilter(i);
  dms::WriteProgramFile(program, tags[which], "");
  return 0;
}
