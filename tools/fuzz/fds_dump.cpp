// Program dumps received from an FDS processor: the first byte picks the
// processor (FDS-336, FDS-334, FDS-366, FDS-355), the rest is the message.
// The decoder's checks, the checks the device object makes before it takes
// a dump, then the model walked over what was accepted.
#include <bss_sysex.h>
#include <fds33x_layout.h>
#include <fds355_layout.h>
#include <fds366_layout.h>
#include <program_image.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const dms::Layout* layouts[] = {&dms::kFds336Layout, &dms::kFds334Layout, &dms::kFds366Layout, &dms::kFds355Layout};
  const dms::Layout& layout = *layouts[data[0] % 4];
  ++data, --size;
  bss::DumpFormat format;
  format.offsetByte = false;
  format.minBlocks = layout.HeaderBlocks();
  format.maxBlocks = layout.MaxBlocks();
  dms::Program program(layout);
  const bss::DecodedDump dump = bss::DecodeDump(data, size, format, program.image);
  if (dump.check != bss::DumpCheck::kOk) return 0;
  if (layout.programKind >= 0 && program.image[7] != layout.programKind) return 0;
  if (program.Configuration() >= layout.configurations) return 0;
  program.filterCount = layout.FilterCountOf(dump.blocks);
  if (layout.swap) layout.swap(program.image, program.filterCount);
  bool canAdd = false;
  for (int minor = layout.firstMinor; minor <= layout.LastMinor(); ++minor) {
    program.FreeFilters(minor, &canAdd);
    program.OutputGainLocked(minor);
    for (int edge = dms::kFirstEdgeHandle; edge < dms::kFirstEdgeHandle + 2 * layout.outputs; ++edge)
      program.IsLocked(edge, minor);
    for (int i : program.FiltersOf(layout.ChannelCode(minor))) {
      program.PartnerFilter(i);
      program.FilterOrdinal(i);
      program.IsLocked(i, minor);
    }
  }
  for (int k = 0; k < layout.outputs; ++k) program.OutputGain(k);
  const dms::Program received = program;
  program.Unlock();
  program.DiffersFrom(received);
  return 0;
}
