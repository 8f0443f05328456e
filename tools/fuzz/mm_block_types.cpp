// Block-type files: every section the reader takes stays within its bounds
// (names, filter counts, control ids) however the file is written.
#include <mm_block_types.h>

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> problems;
  const std::vector<mm::BlockType> types =
      mm::ParseBlockTypes(std::string_view(reinterpret_cast<const char*>(data), size), &problems);
  if (types.empty() || types.size() > mm::kMaxBlockTypes + 1 || types.back().name != "No Device") std::abort();
  for (const mm::BlockType& t : types) {
    if (t.name.size() > mm::kMaxTypeName || t.shortName.size() > mm::kMaxTypeName) std::abort();
    if (t.filterCount < 0 || t.filterCount > mm::kMaxFilters || t.filterFlags > 0x0F) std::abort();
    for (char id : t.levelIds)
      if (id != '?' && mm::kIdAlphabet.find(id) == std::string_view::npos) std::abort();
    (void)mm::FindBlockType(types, t.typeChar);
  }
  return 0;
}
