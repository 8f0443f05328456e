// Replays a fuzz target's seed corpus: every file below the folders (or the files)
// named on the command line goes once through LLVMFuzzerTestOneInput. The sanitizers
// of the test build catch what the reader does wrong. Nothing checked is a failure:
// a set-up (LLVMFuzzerInitialize) that fails, a corpus that is empty, a corpus whose
// every input the target turns away (it returns -1 for an input it does not
// execute, as the fuzzer has it), and a target's own verdict on the replay
// (FuzzReplayVerdict, nonzero when what it needs to have seen was not seen).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" __attribute__((weak)) int FuzzReplayVerdict();

namespace {

struct Tally {
  int replayed = 0;
  int executed = 0;
  bool ok = true;
};

void replayFile(const std::filesystem::path& file, Tally* tally) {
  ++tally->replayed;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", file.c_str());
    tally->ok = false;
    return;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) == 0) ++tally->executed;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize && LLVMFuzzerInitialize(&argc, &argv) != 0) {
    std::fprintf(stderr, "the fuzz target's set-up failed\n");
    return 1;
  }
  Tally tally;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path root(argv[i]);
    std::error_code ec;
    if (std::filesystem::is_regular_file(root, ec)) {
      replayFile(root, &tally);
      continue;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
      if (!entry.is_regular_file()) continue;
      replayFile(entry.path(), &tally);
    }
    if (ec) {
      std::fprintf(stderr, "cannot list %s: %s\n", argv[i], ec.message().c_str());
      tally.ok = false;
    }
  }
  std::printf("replayed %d inputs, %d executed\n", tally.replayed, tally.executed);
  if (tally.executed == 0) std::fprintf(stderr, "no input was executed\n");
  const bool verdict = !FuzzReplayVerdict || FuzzReplayVerdict() == 0;
  return tally.ok && tally.executed > 0 && verdict ? 0 : 1;
}
