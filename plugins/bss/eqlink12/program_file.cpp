#include "program_file.h"

#include <eqp_header.h>

#include <cstring>

namespace dms {

std::vector<uint8_t> WriteProgramFile(Program program, const std::string& tag, const std::string& comment) {
  program.Unlock();
  std::vector<uint8_t> file(ProgramFileSize(program.L()), 0);
  // The tag field: 18 bytes of short name, the body version, a reserved byte.
  plugin::WriteEqpHeader(file.data(), tag, comment, 18);
  file[22] = 1;
  const uint32_t count = static_cast<uint32_t>(program.filterCount);
  for (int i = 0; i < 4; ++i) file[104 + i] = static_cast<uint8_t>(count >> (8 * i));
  std::memcpy(file.data() + 108, program.image, program.L().imageSize);
  return file;
}

ProgramFileCheck ReadProgramFile(const uint8_t* bytes, size_t size, const std::string& tag, Program* out) {
  const Layout& layout = out->L();
  if (!plugin::HasEqpMagic(bytes, size)) return ProgramFileCheck::kNotThisDevice;
  // The tag ends at its first zero, within the 18 bytes of the name.
  const uint8_t* field = bytes + plugin::kEqpTagOffset;
  const size_t length = strnlen(reinterpret_cast<const char*>(field), 18);
  if (std::string(reinterpret_cast<const char*>(field), length) != tag) return ProgramFileCheck::kNotThisDevice;
  const bool current = bytes[22] >= 1 || !layout.oldFiles;
  const size_t needed = current ? ProgramFileSize(layout) : OldProgramFileSize(layout);
  if (size < needed) return ProgramFileCheck::kDamaged;
  int32_t count = 0;
  std::memcpy(&count, bytes + 104, 4);  // little-endian on every machine we build for
  if (count < 0 || count > (current ? layout.MaxFilters() : kOldMaxFilters)) return ProgramFileCheck::kDamaged;
  Program program(layout);
  std::memcpy(program.image, bytes + 108, needed - 108);
  program.filterCount = count;
  if (program.Configuration() >= layout.configurations) return ProgramFileCheck::kDamaged;
  *out = program;
  return ProgramFileCheck::kOk;
}

}  // namespace dms
