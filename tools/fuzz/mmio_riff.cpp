// A RIFF file walked with the multimedia file functions: every chunk descended
// into, its data read, and ascended out of again.
#include <string>
#include <vector>

#include <win32/mm.h>

#include "fuzz_input_file.h"

namespace {

void WalkChunks(HMMIO file, MMCKINFO* parent, int depth) {
  if (depth > 8) return;
  for (int count = 0; count < 256; ++count) {
    MMCKINFO chunk{};
    if (mmioDescend(file, &chunk, parent, 0) != MMSYSERR_NOERROR) return;
    std::vector<char> buffer(chunk.cksize < 65536 ? chunk.cksize : 65536);
    if (!buffer.empty()) mmioRead(file, buffer.data(), static_cast<LONG>(buffer.size()));
    if (chunk.ckid == FOURCC_RIFF || chunk.ckid == FOURCC_LIST) {
      mmioSeek(file, chunk.dwDataOffset + 4, SEEK_SET);
      WalkChunks(file, &chunk, depth + 1);
    }
    if (mmioAscend(file, &chunk, 0) != MMSYSERR_NOERROR) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::writeInputFile(data, size, ".wav");
  HMMIO file = mmioOpen(path.data(), nullptr, MMIO_READ);
  if (!file) return 0;
  WalkChunks(file, nullptr, 0);
  mmioClose(file, 0);
  return 0;
}
