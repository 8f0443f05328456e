// Writing and reading back 320 text values under one key, each write a
// complete durable call as the program makes it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <katesting/temp_registry.h>
#include <win32/registry.h>

namespace {

// Times writing and reading 320 small text values in two benchmarks that share their names and
// their preparation. Opening the registry, creating the key and, for reading, storing the values
// come before the timed loop. One iteration is a pass over all the names, so a reported time
// covers 320 calls, not one.
constexpr int kValues = 320;

// Opens the private registry; false, with the benchmark skipped, when it has no folder.
bool Open(const katesting::TempRegistry &registry, benchmark::State &state) {
  if (!registry.made()) {
    state.SkipWithError("no temporary folder for the registry");
    return false;
  }
  W32RegistryOpen();
  return true;
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int i = 0; i < kValues; ++i) names.push_back("setting" + std::to_string(i));
  return names;
}

void BM_Write320Values(benchmark::State &state) {
  katesting::TempRegistry registry;
  if (!Open(registry, state)) return;
  auto names = Names();
  HKEY key = nullptr;
  RegCreateKey(HKEY_CURRENT_USER, "Software\\Bench", &key);
  int round = 0;
  for (auto _ : state) {
    // The text changes with each pass, so later passes replace "value of round 0" by "value of
    // round 1" and so on, and do not store the same bytes again.
    std::string text = "value of round " + std::to_string(round++);
    for (const std::string &name : names) {
      LONG error = RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                                 static_cast<DWORD>(text.size() + 1));
      if (error != ERROR_SUCCESS) state.SkipWithError("write failed");
    }
  }
  RegCloseKey(key);
}
BENCHMARK(BM_Write320Values)->Unit(benchmark::kMillisecond);

void BM_Read320Values(benchmark::State &state) {
  katesting::TempRegistry registry;
  if (!Open(registry, state)) return;
  auto names = Names();
  HKEY key = nullptr;
  RegCreateKey(HKEY_CURRENT_USER, "Software\\Bench", &key);
  const char text[] = "a setting's text";
  for (const std::string &name : names) {
    RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(text), sizeof text);
  }
  char buffer[64];
  for (auto _ : state) {
    for (const std::string &name : names) {
      // The call replaces size with the length it found, here 17, so the full 64 is set again for
      // each name.
      DWORD size = sizeof buffer;
      LONG error = RegQueryValueEx(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE *>(buffer), &size);
      if (error != ERROR_SUCCESS) state.SkipWithError("read failed");
    }
    benchmark::DoNotOptimize(buffer);
  }
  RegCloseKey(key);
}
BENCHMARK(BM_Read320Values)->Unit(benchmark::kMillisecond);

}  // namespace
