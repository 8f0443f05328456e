// Writing and reading back 320 text values under one key, each write a
// complete durable call as the program makes it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <win32/registry.h>

namespace {

constexpr int kValues = 320;

struct TempRegistry {
  TempRegistry() {
    char pattern[] = "/tmp/registry-bench-XXXXXX";
    folder = mkdtemp(pattern);
    setenv("KA_REGISTRY", (folder + "/registry.db").c_str(), 1);
    W32RegistryClose();
    W32RegistryOpen();
  }
  ~TempRegistry() {
    W32RegistryClose();
    std::filesystem::remove_all(folder);
  }
  std::string folder;
};

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int i = 0; i < kValues; ++i) names.push_back("setting" + std::to_string(i));
  return names;
}

void BM_Write320Values(benchmark::State &state) {
  TempRegistry registry;
  auto names = Names();
  HKEY key = nullptr;
  RegCreateKey(HKEY_CURRENT_USER, "Software\\Bench", &key);
  int round = 0;
  for (auto _ : state) {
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
  TempRegistry registry;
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
