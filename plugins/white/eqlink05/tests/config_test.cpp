// The configuration dialog of the White device object, run headless from the
// plug-in's resources: default names, the unit list from discovery, the rows
// of outputs the unit lacks, the configuration string and channel records it
// hands back, and its refusals.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/message_window.h>
#include <win32/controls.h>

#include <cstring>

#include "white_dialog_ids.h"
#include "white_rig.h"

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

MinorDevice Record(BYTE id, BYTE flags, const char* name) {
  MinorDevice m{};
  m.id = id;
  m.flags = flags;
  std::strncpy(m.name, name, sizeof m.name - 1);
  return m;
}

class WhiteConfig : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    rig.device->SetHost2(&names);
    rig.AnswerWhileSleeping();
  }
  HRESULT Configure(const char* start, std::vector<MinorDevice> records, LONG sameType = 0) {
    std::strcpy(config, start);
    given = std::move(records);
    count = static_cast<WORD>(given.size());
    entries = given.data();
    return rig.device->Configure(config, sizeof config, &count, &entries, sameType, 0, nullptr);
  }
  std::vector<MinorDevice> Returned() const { return std::vector<MinorDevice>(entries, entries + count); }

  WhiteRig rig{5, 2};  // a unit with two outputs
  FakeEqHost2 names;
  char config[40] = {};
  std::vector<MinorDevice> given;
  WORD count = 0;
  MinorDevice* entries = nullptr;
};

TEST_F(WhiteConfig, NewDeviceGetsDefaultsAndTheUnitsRows) {
  names.taken = {"eqlink052"};
  katesting::ModalHandlers modals;
  std::vector<std::string> seen;
  modals.on(IDD_WHITE_CONFIG, [&](HWND dialog) {
    seen.push_back(katesting::WindowText(dialog));
    seen.push_back(katesting::ItemText(dialog, IDC_WHITE_DEVICE_NAME) + "|" + katesting::ItemText(dialog, IDC_WHITE_NAME1) +
                   "|" + katesting::ItemText(dialog, IDC_WHITE_NAME1 + 7));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_WHITE_SYSTEM_CONTROL)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_WHITE_PROGRESS)));
    // A port never searched lists the configured unit only, with six outputs and every row shown.
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_WHITE_UNIT_LIST, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(katesting::ItemText(dialog, IDC_WHITE_UNIT_LIST), "0");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_WHITE_SHOW1 + 7)));
    // COM 3 finds the unit with two outputs: Output C to F go.
    katesting::ClickButton(dialog, IDC_WHITE_COM1 + 2);
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_WHITE_UNIT_LIST, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(katesting::ItemText(dialog, IDC_WHITE_UNIT_LIST), "5");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_WHITE_SHOW1 + 3)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_WHITE_SHOW1 + 4)));
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_WHITE_SHOW1 + 4), BST_UNCHECKED);
    EXPECT_EQ(katesting::ItemText(dialog, IDC_WHITE_NAME1 + 7), " ");
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_EQ(Configure("COM 1, CHANNELS 6, ID 0", {}, 2), S_OK);
  EXPECT_EQ(seen, (std::vector<std::string>{"White eqlink05 Configuration", "eqlink053|Input 1|Output F"}));
  EXPECT_STREQ(config, "COM 3, CHANNELS 2, ID 5");
  const std::vector<MinorDevice> records = Returned();
  ASSERT_EQ(records.size(), 9u);
  EXPECT_STREQ(records[0].name, "eqlink053");
  EXPECT_EQ(records[0].id, kMinorDeviceWhole);
  EXPECT_STREQ(records[4].name, "Output B");
  EXPECT_EQ(records[4].flags, kMinorDeviceActive);
  EXPECT_STREQ(records[5].name, " ");
  EXPECT_EQ(records[5].flags, 0);
  EXPECT_EQ(rig.device->PortNumber(), 0);  // the host applies the new string through Connect
}

TEST_F(WhiteConfig, DiscoveryShowsItsProgressAndLetsTheDialogAnswer) {
  katesting::ModalHandlers modals;
  std::string during, after;
  modals.on(IDD_WHITE_CONFIG, [&](HWND dialog) {
    auto shown = [dialog] {
      return std::to_string(IsWindowVisible(GetDlgItem(dialog, IDC_WHITE_PROGRESS))) + "|" +
             katesting::ItemText(dialog, IDC_WHITE_PROGRESS_TEXT) + "|" +
             std::to_string(IsWindowVisible(GetDlgItem(dialog, IDC_WHITE_PROGRESS_TEXT)));
    };
    katesting::ClickButton(dialog, IDC_WHITE_COM1 + 2);  // COM 3
    katesting::RunWhenDispatched([&] { during = shown(); });
    katesting::PressButton(dialog, IDC_WHITE_DISCOVER);
    after = shown();
    katesting::PressButton(dialog, IDCANCEL);
  });
  EXPECT_EQ(Configure("COM 1, CHANNELS 6, ID 0", {Record(255, 0, "Rack"), Record(0, 1, "Main")}), -1);
  EXPECT_EQ(during, "1|Discovering devices on COM 3|1");
  EXPECT_EQ(after, "0|Discovering devices on COM 3|0");
}

// OK while a discovery runs ends it: the dialog closes at once with the unit it showed, so that the host
// lists the device when its configuration closes; what the discovery found after it is no choice of the user's.
TEST_F(WhiteConfig, OkDuringADiscoveryEndsItAndKeepsTheUnitShown) {
  katesting::ModalHandlers modals;
  std::string shownAtOk;
  modals.on(IDD_WHITE_CONFIG, [&](HWND dialog) {
    // COM 3 (the unit with two outputs answers there) starts a discovery; OK comes while it runs.
    HWND com3 = GetDlgItem(dialog, IDC_WHITE_COM1 + 2);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_WHITE_COM1 + 2, BN_CLICKED), reinterpret_cast<LPARAM>(com3));
    katesting::RunWhenDispatched([&, dialog] {
      shownAtOk = katesting::ItemText(dialog, IDC_WHITE_UNIT_LIST) + "|" +
                  std::to_string(IsWindowVisible(GetDlgItem(dialog, IDC_WHITE_PROGRESS)));
      katesting::PressButton(dialog, IDOK);
    });
  });
  const DWORD start = GetTickCount();
  ASSERT_EQ(Configure("COM 1, CHANNELS 6, ID 0", {}, 1), S_OK);
  EXPECT_LT(GetTickCount() - start, 1000u) << "the discovery ran on after OK";
  EXPECT_EQ(shownAtOk, "0|1");
  EXPECT_STREQ(config, "COM 3, CHANNELS 6, ID 0");
  const std::vector<MinorDevice> records = Returned();
  ASSERT_FALSE(records.empty());
  EXPECT_STREQ(records[0].name, "eqlink051");
}

TEST_F(WhiteConfig, NamesAreCheckedBeforeClosing) {
  ASSERT_TRUE(rig.device->ParsePortDescription("COM 3, CHANNELS 2, ID 5"));
  katesting::ModalHandlers modals;
  std::vector<int> shownOnOpen;
  modals.on(IDD_WHITE_CONFIG, [&](HWND dialog) {
    // The configured unit keeps the flags handed in.
    for (int r = 0; r < 4; ++r) shownOnOpen.push_back(IsDlgButtonChecked(dialog, IDC_WHITE_SHOW1 + r));
    katesting::SetItemText(dialog, IDC_WHITE_NAME1 + 3, "Fills");
    katesting::PressButton(dialog, IDOK);  // two rows named alike
    katesting::SetItemText(dialog, IDC_WHITE_NAME1 + 3, "");
    katesting::PressButton(dialog, IDOK);  // a shown row without a name
    SendDlgItemMessageA(dialog, IDC_WHITE_SHOW1 + 3, BM_SETCHECK, BST_UNCHECKED, 0);
    names.taken = {"Stage"};
    katesting::PressButton(dialog, IDOK);  // the name belongs to another device
    katesting::SetItemText(dialog, IDC_WHITE_DEVICE_NAME, "Stage Left");
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_EQ(Configure("COM 3, CHANNELS 2, ID 5", {Record(255, 0, "Stage"), Record(0, 1, "Mic"), Record(1, 0, "Line"),
                                                  Record(2, 1, "Fills"), Record(3, 1, "Mons")}),
            S_OK);
  EXPECT_EQ(shownOnOpen, (std::vector<int>{1, 0, 1, 1}));
  EXPECT_EQ(rig.host.messages,
            (std::vector<std::string>{"All channel names must be unique.", "All selected logical devices must have names.",
                                      "The name \"Stage\" is in use by another device."}));
  const std::vector<MinorDevice> records = Returned();
  // The device, Mic, Line, Fills and the blanked rows of the missing outputs; the unnamed row is left out.
  ASSERT_EQ(records.size(), 8u);
  EXPECT_STREQ(records[0].name, "Stage Left");
  EXPECT_EQ(records[2].flags, 0);
  EXPECT_EQ(records[3].id, 2);
  EXPECT_EQ(records[4].id, 4);
  EXPECT_STREQ(records[4].name, " ");
}

TEST_F(WhiteConfig, CancelAndUnreadableStringsChangeNothing) {
  ASSERT_TRUE(rig.device->ParsePortDescription("COM 4, CHANNELS 2, ID 7"));
  EXPECT_EQ(Configure("COM 12, CHANNELS 2, ID 5", {}), -1);
  katesting::ModalHandlers modals;
  modals.on(IDD_WHITE_CONFIG, [&](HWND dialog) {
    katesting::SetItemText(dialog, IDC_WHITE_DEVICE_NAME, "");
    katesting::PressButton(dialog, IDOK);
    katesting::PressButton(dialog, IDCANCEL);
  });
  ASSERT_EQ(Configure("COM 3, CHANNELS 2, ID 5", {Record(255, 0, "Stage")}), -1);
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0].rfind("Please specify a primary device name.", 0), 0u);
  EXPECT_EQ(rig.device->PortNumber(), 4);
  EXPECT_EQ(rig.device->UnitId(), 7);
  EXPECT_STREQ(config, "COM 3, CHANNELS 2, ID 5");
}

}  // namespace

namespace {

TEST_F(WhiteConfig, AboutNamesTheLibraryAndItsVersion) {
  katesting::ModalHandlers modals;
  std::vector<std::string> seen;
  modals.on(IDD_WHITE_ABOUT, [&](HWND dialog) {
    seen = {katesting::WindowText(dialog), katesting::ItemText(dialog, IDC_WHITE_ABOUT_VERSION),
            katesting::ItemText(dialog, IDC_WHITE_ABOUT_DEVICE)};
    katesting::PressButton(dialog, IDOK);
  });
  EXPECT_EQ(rig.device->About(), S_OK);
  EXPECT_EQ(seen, (std::vector<std::string>{"About VEL Tessra DLL For White eqlink05", "DLL Version 4.0.3", "White eqlink05"}));
}

}  // namespace
