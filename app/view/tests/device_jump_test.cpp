// A jump saved in external-device mode comes back in it: the start-up with the
// jump switch shows the device's EQ window and asks the unit who it is, as the
// Devices menu does.
#include "device_frame_fixture.h"

#include "KaView.h"

namespace {

class DeviceJumpInFrame : public DeviceFrameFixture {
protected:
  // The jump state as the last run saved it, read back as the settings load does, then the start-up.
  void JumpBack(BOOL eqMode) {
    app.m_config.SetCfgBool("jumpState", "transfer", 1);
    app.m_config.SetCfgBool("jumpState", "eqmode", eqMode);
    app.m_config.SetCfgStr("jumpState", "eqDev", "Rack");
    app.m_config.SetCfgStr("jumpState", "eqChannel", "Left Top");
    app.LoadJumpState();
    app.m_cmdInfo.m_bJump = 1;
    app.m_bStarted = 0;
    ::SendMessage(CKaView::GetView()->GetSafeHwnd(), WM_KA_STARTUP, 0, 0);
    Run(1500);
  }
  static HWND EqWindow() { return WindowWith(4400, 4421); }
};

TEST_F(DeviceJumpInFrame, SavedOnComesBackOnWithItsWindowAndTheUnitFound) {
  JumpBack(1);
  ASSERT_TRUE(app.IsTransferMode());
  EXPECT_TRUE(app.m_bEqMode);
  ASSERT_NE(EqWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(EqWindow()));
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->IsDetected(), S_OK);
}

TEST_F(DeviceJumpInFrame, SavedOffStaysOff) {
  JumpBack(0);
  ASSERT_TRUE(app.IsTransferMode());
  EXPECT_FALSE(app.m_bEqMode);
  ASSERT_NE(EqWindow(), nullptr);
  EXPECT_FALSE(IsWindowVisible(EqWindow()));
}

}  // namespace
