// The DFR11EQ's EQ window in the running program while the RTA is shown (no
// graph draws the device's filters): added and switched on with the mode, the
// window comes up before the unit is read, and shows what the read found: a
// model-7 unit's type list and scene enabled, a graphic-only unit's disabled,
// and both disabled once the port is closed.
#include "device_frame_fixture.h"

#include <katesting/plugin_install.h>
#include <kaunits/dfr_unit.h>
#include <kaunits/serial_registry.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kTypeList = 4426, kScene = 4408, kConnect = 4425, kConfigDialog = 353;

class DfrPanelInRta : public HostsFrameFixture, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    HostsFrameFixture::SetUp();
    folder = std::filesystem::temp_directory_path() / ("ka_dfr_panel_" + std::to_string(::getpid()));
    app.programFolder = folder.string() + "/";
    ASSERT_TRUE(katesting::InstallPlugin(app.programFolder, EQLINK31_PATH, "eqlink31",
                                         "{690C1062-8765-11d1-B2E4-444553540000}"));
    unit = std::make_unique<kaunits::DfrUnit>(1, GetParam());
    wire = std::make_unique<kaunits::DfrSerialUnit>(*unit);
    ASSERT_TRUE(kaunits::RegisterSerialPort(1, wire->DevicePath()));
    appHosts = true;
    app.m_bStarted = 1;
    MakeFrame();
    ASSERT_EQ(app.eqHost->Init(), 1);
    app.eqHost->LoadCfg();
    frame->CreateDelayEqBars();
    ASSERT_EQ(app.eqHost->m_types.size(), 1u);
    katesting::ModalHandlers modals;
    modals.on(kConfigDialog, [](HWND configuration) { katesting::PressButton(configuration, IDOK); });
    ASSERT_NE(app.eqHost->AddDevice(&app.eqHost->m_types.front()), nullptr);
  }
  void TearDown() override {
    app.eqHost->Term();
    HostsFrameFixture::TearDown();
    wire.reset();
    unit.reset();
    std::filesystem::remove_all(folder);
  }
  void PumpUnit() override { kaunits::PumpLineInRealTime(*wire); }
  IEqDevice* Device() { return app.eqHost->m_pCurrentType ? app.eqHost->m_pCurrentType->device.get() : nullptr; }
  static HWND EqWindow() { return katesting::WindowWith(nullptr, kTypeList); }
  static bool Enabled(HWND w, int id) { return IsWindowEnabled(GetDlgItem(w, id)) != FALSE; }

  std::filesystem::path folder;
  std::unique_ptr<kaunits::DfrUnit> unit;
  std::unique_ptr<kaunits::DfrSerialUnit> wire;
};

TEST_P(DfrPanelInRta, TypeListAndSceneFollowTheUnitAndThePort) {
  const bool model7 = GetParam() == 7;
  ASSERT_TRUE(app.IsSpectrumMode());
  Command(CKaView::kCmdExternalDeviceMode);
  ASSERT_TRUE(app.m_bEqMode);
  HWND window = EqWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(IsWindowVisible(window));
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }));
  Run(500);
  EXPECT_EQ(Enabled(window, kTypeList), model7);
  EXPECT_EQ(SendDlgItemMessageA(window, kTypeList, CB_GETCURSEL, 0, 0), model7 ? 0 : CB_ERR);
  if (model7) {
    EXPECT_EQ(katesting::ItemText(window, kTypeList), "Graphic");
  }
  EXPECT_EQ(Enabled(window, kScene), model7);
  EXPECT_EQ(katesting::ItemText(window, kScene), "1");

  // Connect pressed while connected closes the port: no type to choose, no scene.
  katesting::PressButton(window, kConnect);
  Run(200);
  EXPECT_FALSE(Enabled(window, kTypeList));
  EXPECT_EQ(SendDlgItemMessageA(window, kTypeList, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_FALSE(Enabled(window, kScene));
}

INSTANTIATE_TEST_SUITE_P(Models, DfrPanelInRta, ::testing::Values(2, 7),
                         [](const ::testing::TestParamInfo<int>& info) { return "Model" + std::to_string(info.param); });

}  // namespace
