// The table of a panel's controls: what a notification of a listed control
// runs, the edit state and the host's accelerator table a field holds, the
// enable test of a command, and what is left to the message map.
#include <gtest/gtest.h>

#include <afx/CCmdUI.h>
#include <device_object.h>
#include <fake_eq_host.h>
#include <panel_commands.h>
#include <win32/controls.h>

#include <string>
#include <vector>

namespace {

const plugin::DeviceIdentity kNames = {"Maker Model", "Model", "1.0"};

class TestDevice final : public plugin::DeviceObject {
public:
  TestDevice() : DeviceObject(kNames) {}

protected:
  std::string DefaultPortDescription() const override { return "COM 1"; }
};

// A host that records the accelerator tables asked for and can refuse the normal one back.
class AccelHost final : public FakeEqHost {
public:
  STDMETHOD(UseAccelTable)(DWORD table) override {
    tables.push_back(static_cast<int>(table));
    return S_OK;
  }
  STDMETHOD(RestoreAccelTable)() override {
    tables.push_back(-1);
    return refuse ? -1 : S_OK;
  }
  std::vector<int> tables;  // -1: the normal table back
  bool refuse = false;
};

class Panel final : public plugin::PanelCommands {
public:
  Panel(plugin::DeviceObject& device, std::vector<std::string>& ran) : PanelCommands(device, true, 1000, "LOGO") {
    OnField(10, 1, [&ran] { ran.push_back("field"); });
    OnClick(20, [&ran] { ran.push_back("click"); });
    OnClickRange(30, 4, [&ran](int index) { ran.push_back("mute " + std::to_string(index)); });
    EnableWhen(20, [this] { return enabled; });
    HoldsEditBetween(40, CBN_DROPDOWN, CBN_CLOSEUP);
  }
  BOOL Route(UINT id, UINT code, void* extra = nullptr, AFX_CMDHANDLERINFO* info = nullptr) {
    return RouteCommand(id, static_cast<int>(code), extra, info);
  }
  bool enabled = false;
};

class PanelCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    device_.AddRef();
    device_.Init(&host_, 7);
  }
  void TearDown() override { device_.Release(); }

  AccelHost host_;
  TestDevice& device_ = *new TestDevice;
  std::vector<std::string> ran_;
  Panel panel_{device_, ran_};
};

TEST_F(PanelCommandsTest, AFieldHoldsItsTableWhileTypedAndAppliesOnlyWhenTheHostGivesTheNormalOneBack) {
  EXPECT_TRUE(panel_.Route(10, EN_SETFOCUS));
  EXPECT_TRUE(panel_.EditInProgress());
  EXPECT_TRUE(panel_.Route(10, EN_KILLFOCUS));
  EXPECT_FALSE(panel_.EditInProgress());
  EXPECT_EQ(ran_, (std::vector<std::string>{"field"}));

  host_.refuse = true;
  panel_.Route(10, EN_SETFOCUS);
  panel_.Route(10, EN_KILLFOCUS);
  EXPECT_FALSE(panel_.EditInProgress());
  EXPECT_EQ(ran_.size(), 1u);
  EXPECT_EQ(host_.tables, (std::vector<int>{1, -1, 1, -1}));

  // A drop list holds the reduced table 0 while it is open.
  panel_.Route(40, CBN_DROPDOWN);
  EXPECT_TRUE(panel_.EditInProgress());
  panel_.Route(40, CBN_CLOSEUP);
  EXPECT_FALSE(panel_.EditInProgress());
  EXPECT_EQ(host_.tables.at(4), 0);
}

TEST_F(PanelCommandsTest, ButtonsRangesAndTheEnableTestAnswerOnlyForTheirIdsAndCodes) {
  EXPECT_TRUE(panel_.Route(20, BN_CLICKED));  // also the accelerator's command of the same id
  EXPECT_TRUE(panel_.Route(30, BN_CLICKED));
  EXPECT_TRUE(panel_.Route(33, BN_CLICKED));
  EXPECT_FALSE(panel_.Route(34, BN_CLICKED));
  EXPECT_FALSE(panel_.Route(29, BN_CLICKED));
  EXPECT_FALSE(panel_.Route(20, EN_KILLFOCUS));
  // A common-control notification is not a command of the table.
  EXPECT_FALSE(panel_.Route(20, MAKELONG(BN_CLICKED, WM_NOTIFY)));
  EXPECT_EQ(ran_, (std::vector<std::string>{"click", "mute 0", "mute 3"}));

  // Asked whether there is a handler, the table says so without running it.
  AFX_CMDHANDLERINFO info = {nullptr, nullptr};
  EXPECT_TRUE(panel_.Route(30, BN_CLICKED, nullptr, &info));
  EXPECT_EQ(info.pTarget, &panel_);
  EXPECT_EQ(ran_.size(), 3u);

  struct Item : CCmdUI {
    void Enable(BOOL on) override {
      CCmdUI::Enable(on);
      shown = on;
    }
    int shown = -1;
  } item;
  item.m_nID = 20;
  EXPECT_TRUE(panel_.Route(20, CN_UPDATE_COMMAND_UI, &item));
  EXPECT_EQ(item.shown, 0);
  panel_.enabled = true;
  panel_.Route(20, CN_UPDATE_COMMAND_UI, &item);
  EXPECT_EQ(item.shown, 1);
  item.shown = -1;
  EXPECT_FALSE(panel_.Route(21, CN_UPDATE_COMMAND_UI, &item));
  EXPECT_EQ(item.shown, -1);
  EXPECT_EQ(ran_.size(), 3u);
}

}  // namespace
