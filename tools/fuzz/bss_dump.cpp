// Program dumps received from a BSS-protocol processor: the decoder's checks,
// then the model walked over what it accepted.
#include <bss_sysex.h>
#include <program_image.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  dms::Program program;
  const bss::DecodedDump dump = bss::DecodeDump(data, size, data[0], program.image);
  if (dump.check != bss::DumpCheck::kOk) return 0;
  program.filterCount = dump.blocks - bss::kHeaderBlocks;
  bool canAdd = false;
  for (int minor = 0; minor < dms::kMinorDevices; ++minor) {
    program.FreeFilters(minor, &canAdd);
    for (int i : program.FiltersOf(dms::ChannelCodeOf(minor))) {
      program.PartnerFilter(i);
      program.FilterOrdinal(i);
      program.IsLocked(i, minor);
    }
  }
  program.Unlock();
  return 0;
}
