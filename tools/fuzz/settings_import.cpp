// A configuration file received from elsewhere (or left by another version),
// checked, imported and then loaded the way the program does it: every range
// stored as a minimum and a maximum must come out in order.
#include <cstdlib>
#include <cstring>
#include <string>

#include <CConfig.h>
#include <SettingsTable.h>

#include "fuzz_input_file.h"

namespace {

constexpr char kRoot[] = "Software\\VEL\\VEL-Tessra\\Quentro5";
constexpr char kConfiguration[] = "Imported";  // the seeds' configuration: DuriRova\Imported

const SettingDesc* Find(const char* key, const char* name) {
  for (const SettingDesc& d : SettingsTable())
    if (!std::strcmp(d.key, key) && !std::strcmp(d.name, name)) return &d;
  return nullptr;
}

// The value as the program writes it back, read as a number.
double Saved(CConfig& config, KaSettings& settings, const SettingDesc& d) {
  SaveSetting(config, settings, d);
  return config.GetCfgFloat(d.key, d.name, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static std::string registry = fuzzing::writeInputFile(nullptr, 0, ".registry.db");
  setenv("KA_REGISTRY", registry.c_str(), 1);  // an empty file: a new registry in its place
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::writeInputFile(data, size, ".reg");
  CConfig product;  // nothing of the input before stays for the next
  product.Init("", "Software\\VEL\\VEL-Tessra");
  product.RemoveSubKey(nullptr, "Quentro5");
  CConfig config;
  config.Init((std::string("DuriRova\\") + kConfiguration).c_str(), kRoot);
  // As the program imports: the whole file checked first, its values against the settings, then written.
  const auto check = [](const std::string& key, const std::string& name, const std::string& value) {
    return ImportedNumberFault("DuriRova", key, name, value);
  };
  if (config.IsImportable(path.c_str(), nullptr, check)) config.ImportConfig(path.c_str());

  KaSettings settings{};
  const char* key = nullptr;
  for (const SettingDesc& d : SettingsTable()) {
    if (key && std::strcmp(key, d.key) != 0) EnforceSettingPairs(settings, key);
    key = d.key;
    LoadSetting(config, settings, d);
  }
  if (key) EnforceSettingPairs(settings, key);

  CConfig written;
  written.Init("DuriRova\\Written", kRoot);
  for (const SettingPair& p : SettingPairs()) {
    const SettingDesc* lo = Find(p.key, p.min);
    const SettingDesc* hi = Find(p.key, p.max);
    if (!lo || !hi || !(Saved(written, settings, *lo) < Saved(written, settings, *hi))) __builtin_trap();
  }
  return 0;
}
