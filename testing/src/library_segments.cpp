/*
 * Walks the program headers of an ELF file and returns the furthest file offset at which a
 * segment's data ends, or 0 if a header cannot be read.
 */
#include <katesting/library_segments.h>

#include <link.h>

#include <algorithm>
#include <fstream>

namespace katesting {

std::uintmax_t LibrarySegmentsEnd(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  ElfW(Ehdr) header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return 0;
  std::uintmax_t end = 0;
  for (int i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment{};
    in.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof segment));
    if (!in.read(reinterpret_cast<char*>(&segment), sizeof segment)) return 0;
    // Segments may come in any order, so the maximum is kept: offset 4096 with 512 bytes in the
    // file ends at 4608.
    end = std::max<std::uintmax_t>(end, segment.p_offset + segment.p_filesz);
  }
  return end;
}

}  // namespace katesting
