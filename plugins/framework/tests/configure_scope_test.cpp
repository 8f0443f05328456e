// A device's Configure leaves its port settings as they were (the host
// applies the new ones through Connect) and clears the panel's request,
// on every way out.
#include <gtest/gtest.h>

#include <configure_scope.h>

#include <cstdint>

namespace {

struct Device {
  bool fromPanel = true;
  int port = 2;
  bool serial = true;
  uint8_t midi[4] = {0, 1, 2, 3};

  // What a Configure does: takes the dialog's values, then leaves early or at the end.
  int Configure(bool early) {
    const plugin::ConfigureScope scope(fromPanel, port, serial, midi);
    port = 4;
    serial = false;
    midi[2] = 9;
    if (early) return -1;
    fromPanel = true;
    return 0;
  }
};

TEST(ConfigureScope, PutsBackTheSettingsAndClearsThePanelsRequestOnEveryWayOut) {
  for (const bool early : {false, true}) {
    SCOPED_TRACE(early ? "early" : "at the end");
    Device device;
    device.Configure(early);
    EXPECT_FALSE(device.fromPanel);
    EXPECT_EQ(device.port, 2);
    EXPECT_TRUE(device.serial);
    EXPECT_EQ(device.midi[2], 2);
  }
}

}  // namespace
