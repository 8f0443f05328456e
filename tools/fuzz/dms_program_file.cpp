// EQ program files of the DMS 1 plug-in: the header preview of the open
// dialog and the reader of the body.
#include <eqp_header.h>
#include <program_file.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plugin::EqpPreview(data, size);
  dms::Program program;
  if (dms::ReadProgramFile(data, size, "DMS 1", &program) != dms::ProgramFileCheck::kOk) return 0;
  bool canAdd = false;
  program.FreeFilters(0, &canAdd);
  for (int i = 0; i < program.filterCount; ++i) program.PartnerFilter(i);
  dms::WriteProgramFile(program, "DMS 1", "");
  return 0;
}
