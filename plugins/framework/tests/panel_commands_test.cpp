// The table of a panel's controls: what a notification of a listed control
// runs, the edit state and the host's accelerator table a field holds, the
// enable test of a command, and what is left to the message map.
#include <gtest/gtest.h>

#include <afx/CCmdUI.h>
#include <afx/MessageMap.h>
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

  STDMETHOD(FlattenAll)() override {
    ++flattened;
    return S_OK;
  }
  STDMETHOD(OpenSystemControl)() override {
    busyWhenOpened = EqHost() ? static_cast<FakeEqHost*>(EqHost())->busy : -1;
    return S_OK;
  }
  EqFilterHandle SelectedHandle() const { return m_selected; }
  int flattened = 0;
  short busyWhenOpened = -1;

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
  STDMETHOD(GetEqCurveMode)(short* mode) override {
    *mode = curve;
    return S_OK;
  }
  STDMETHOD(SetEqCurveMode)(LONG mode) override {
    curve = static_cast<short>(mode);
    return S_OK;
  }
  std::vector<int> tables;  // -1: the normal table back
  bool refuse = false;
  short curve = 0;
};

class Panel final : public plugin::PanelCommands {
public:
  Panel(plugin::DeviceObject& device, std::vector<std::string>& ran) : PanelCommands(device, true, 1000, "LOGO") {
    OnField(10, 1, [&ran] { ran.push_back("field"); });
    OnClick(20, [&ran] { ran.push_back("click"); });
    OnClickRange(30, 4, [&ran](int index) { ran.push_back("mute " + std::to_string(index)); });
    EnableWhen(20, [this] { return enabled; });
    HoldsEditBetween(40, CBN_DROPDOWN, CBN_CLOSEUP);
    OnSpin({50, 51}, [&ran](int id, bool up) { ran.push_back("spin " + std::to_string(id) + (up ? " up" : " down")); });
  }
  using PanelCommands::FlattenAllFilters;
  using PanelCommands::OpenSystemControlWindow;
  using PanelCommands::ToggleCurveMode;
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

TEST_F(PanelCommandsTest, UpDownButtonsRunWithTheirIdAndDirectionAndAnswerZero) {
  struct Case {
    UINT id;
    int delta;
    BOOL taken;
    const char* ran;
  };
  // A negative delta is a step up (towards the higher value).
  const Case cases[] = {{50, -1, TRUE, "spin 50 up"}, {51, 1, TRUE, "spin 51 down"}, {52, -1, FALSE, nullptr}};
  for (const Case& c : cases) {
    ran_.clear();
    NMUPDOWN updown = {};
    updown.hdr.idFrom = c.id;
    updown.hdr.code = static_cast<UINT>(UDN_DELTAPOS);
    updown.iDelta = c.delta;
    LRESULT result = 5;
    AFX_NOTIFY notice = {&result, &updown.hdr};
    EXPECT_EQ(panel_.Route(c.id, MAKELONG(static_cast<WORD>(UDN_DELTAPOS), WM_NOTIFY), &notice), c.taken) << c.id;
    EXPECT_EQ(ran_, c.ran ? std::vector<std::string>{c.ran} : std::vector<std::string>{}) << c.id;
    EXPECT_EQ(result, c.taken ? 0 : 5) << c.id;
  }
  // The same ids with another code are not the spins'.
  EXPECT_FALSE(panel_.Route(50, BN_CLICKED));
}

TEST_F(PanelCommandsTest, TheUsualButtonsFlattenToggleTheCurveAndOpenSystemControlWhileBusy) {
  device_.SelectFilter(3);
  panel_.FlattenAllFilters();
  EXPECT_EQ(device_.flattened, 1);
  EXPECT_EQ(device_.SelectedHandle(), -1);
  EXPECT_EQ(host_.selectedFilter, static_cast<DWORD>(-1));
  EXPECT_EQ(host_.statusUpdates, 1);
  // Told afterwards by the caller, the host hears nothing now.
  panel_.FlattenAllFilters(false);
  EXPECT_EQ(host_.statusUpdates, 1);
  device_.SetNotifyEnabled(false);
  panel_.FlattenAllFilters();
  EXPECT_EQ(host_.statusUpdates, 1);

  panel_.ToggleCurveMode();
  EXPECT_EQ(host_.curve, 1);
  panel_.ToggleCurveMode();
  EXPECT_EQ(host_.curve, 0);

  host_.busy = 0;
  panel_.OpenSystemControlWindow();
  EXPECT_EQ(device_.busyWhenOpened, 1);
  EXPECT_EQ(host_.busy, 0);
}

}  // namespace
