// A device host held by an object that lives until the process ends, as the
// application object holds it, with its MIDI ports open when the process ends
// through exit() without the application's own end: closing the ports as the
// host goes finds the multimedia layer whole (under the address sanitizer a
// use of its freed tables ends the process with a report and a failing code).
#include "CTqeqHost.h"
#include "fake_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Made when the program is loaded, before the multimedia layer makes its
// tables at the first open: so it is destroyed after them, as the
// application object is.
struct HeldUntilTheEnd {
  std::unique_ptr<CTqeqHost> host;
} g_held;

TEST(DeviceHostAtExit, PortsOpenAtExitCloseOnAWholeMultimediaLayer) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto* services = new FakeServices;  // kept to the end, the host's services
        services->midiPort = 0;
        g_held.host = std::make_unique<CTqeqHost>(*services);
        g_held.host->Open("", "");  // the ports open, with no device to open
        if (!g_held.host->m_midiIn || !g_held.host->m_midiOut) std::_Exit(3);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
