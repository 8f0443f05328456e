// The fixture of a build's library driven by the real device host: a rack on
// the build's first stereo configuration with the link on, two filters on a
// linked output, the partner's low-pass on, and a simulated processor of the
// build's layout on the host's MIDI port.
#pragma once

#include <gtest/gtest.h>

#include <build_identity.h>
#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <kaunits/bss_unit.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace variant_host {

using dms::kBuild;

inline const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
inline constexpr unsigned kPort = 1;

inline const dms::Layout& L() { return *kBuild.layout; }
// Set by the fixture of the crossover warning's test before SetUp.
inline bool kShowNotes = false;

inline std::string ClassIdText() {
  const CLSID& c = kBuild.clsid;
  char text[64];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(c.Data1),
                c.Data2, c.Data3, c.Data4[0], c.Data4[1], c.Data4[2], c.Data4[3], c.Data4[4], c.Data4[5], c.Data4[6],
                c.Data4[7]);
  return text;
}

inline std::string BuildName() { return std::string(kBuild.fileName, std::strlen(kBuild.fileName) - 4); }

class VariantHost : public katesting::PluginHostTest<> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    PluginHostTest::SetUp();
    services.midiPort = kPort;
    ASSERT_TRUE(katesting::InstallPlugin(services.ProgramFolder(), PLUGIN_PATH, BuildName(), ClassIdText()));

    // A rack on the first stereo configuration: a linked output and its partner.
    channel = -1;
    for (int c = 1; c < L().configurations && channel < 0; ++c) {
      configuration = c;
      channel = L().partners[c][L().firstMinor + 1] >= 0 ? L().firstMinor + 1 : -1;
    }
    ASSERT_GE(channel, 0);
    CConfig& config = services.Config();
    katesting::ConfigureDevice(config, kBuild.names.longName,
                               (port + "MIDI 1, " + L().ConfigurationName(configuration)).c_str(),
                               {{rack.c_str(), 255, 0}, {"Low", channel, 1}, {"Other Low", L().partners[configuration][channel], 1}});

    // Two filters on the rack's first output, the link on.
    kaunits::BssProgram program = kaunits::BssUnit::MakeProgram(L(), static_cast<uint8_t>(configuration), {}, "STAGE");
    program.image[L().link] = 1;
    for (uint8_t freq : {120, 60}) {
      uint8_t* rec = program.Filter(program.filterCount++);
      rec[L().filter.channel] = L().ChannelCode(channel);
      rec[L().filter.type] = 2;
      rec[L().filter.freq] = freq;
      rec[L().filter.gain] = static_cast<uint8_t>(L().gain.zero);
      rec[L().filter.bandwidth] = 19;
    }
    const int other = L().OutputIndex(L().partners[configuration][channel]);
    program.Output(other)[L().out.upperFreq] = 150;  // the partner's low-pass
    unit.EditBuffer() = program;
    unit.Memory(3) = kaunits::BssUnit::MakeProgram(L(), static_cast<uint8_t>(configuration), {90}, "SPEECH");

    // The crossover warning of the FDS-336 and FDS-334 is tested on its own.
    config.SetCfgBool(kBuild.names.shortName, "noxoverwarn", kBuild.crossoverWarning && !kShowNotes ? 1 : 0);
    StartHost();
  }

  kaunits::BssUnit unit{L(), kBuild.deviceType, kBuild.dumpFunction, kBuild.parameterFunction};
  kaunits::BssMidiUnit wire{unit, kPort};
  std::string rack = "Rack";  // the configured device's name
  std::string port;           // "COM n, " for a device on a serial line
  int configuration = 0;
  int channel = -1;
};

}  // namespace variant_host
