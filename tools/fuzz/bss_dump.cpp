// Program dumps received from a BSS-protocol processor: the decoder's checks,
// then the model walked over what it accepted.
#include <bss_sysex.h>
#include <program_image.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  dms::Program program;
  // The first byte's low bit picks the dump without an offset byte (its
  // function is not looked at by the decoder); the byte is the step too.
  bss::DumpFormat format;
  format.offsetByte = (data[0] & 1) == 0;
  format.offset.step = data[0];
  const bss::DecodedDump dump = bss::DecodeDump(data, size, format, program.image);
  if (dump.check != bss::DumpCheck::kOk) return 0;
  program.filterCount = dump.blocks - bss::kHeaderBlocks;
  bool canAdd = false;
  for (int minor = 0; minor < dms::kMinorDevices; ++minor) {
    program.FreeFilters(minor, &canAdd);
    for (int i : program.FiltersOf(program.L().ChannelCode(minor))) {
      program.PartnerFilter(i);
      program.FilterOrdinal(i);
      program.IsLocked(i, minor);
    }
  }
  program.Unlock();
  return 0;
}
