// The configuration dialog of the Sony device object, run headless from the
// plug-in's resources.
#include <gtest/gtest.h>

#include <fake_eq_host.h>
#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <cstring>

#include "CMyeq.h"

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

MinorDevice Record(BYTE id, BYTE flags, const char* name) {
  MinorDevice m{};
  m.id = id;
  m.flags = flags;
  std::strncpy(m.name, name, sizeof m.name - 1);
  return m;
}

class ConfigDialog : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    device = new CMyeq;
    device->AddRef();
    device->Init(&host, 0x5157);
  }
  void TearDown() override { device->Release(); }
  // The host passes the count of the type's configured devices, the one being configured among them.
  HRESULT Configure(const char* start, std::vector<MinorDevice>* records) {
    std::strcpy(config, start);
    count = static_cast<WORD>(records->size());
    entries = records->data();
    return device->Configure(config, sizeof config, &count, &entries, 1, 0, nullptr);
  }
  FakeEqHost host;
  CMyeq* device;
  char config[40] = {};
  WORD count = 0;
  MinorDevice* entries = nullptr;
};

TEST_F(ConfigDialog, NewDeviceGetsDefaultNamesAndTakesPortAndUnit) {
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  std::vector<std::string> seen;
  modals.on(354, [&](HWND dialog) {
    char caption[64];
    GetWindowTextA(dialog, caption, sizeof caption);
    seen.push_back(caption);
    seen.push_back(katesting::ItemText(dialog, 1019) + "|" + katesting::ItemText(dialog, 1003) + "|" +
                   katesting::ItemText(dialog, 1005) + "|" + katesting::ItemText(dialog, 1012));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1093)));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1043), BST_CHECKED);
    katesting::SetItemText(dialog, 1003, "150");
    katesting::PressButton(dialog, IDOK);  // the range message; the dialog stays
    katesting::SetItemText(dialog, 1003, "12");
    katesting::SetItemText(dialog, 1008, "Output A");
    katesting::PressButton(dialog, IDOK);  // two equal channel names
    katesting::SetItemText(dialog, 1008, "");
    katesting::PressButton(dialog, IDOK);  // a shown channel without a name
    katesting::PressButton(dialog, 1048);  // Output B no longer shown
    katesting::PressButton(dialog, 1042);
    katesting::PressButton(dialog, IDOK);
  });
  std::vector<MinorDevice> none;
  ASSERT_EQ(Configure("COM 3, ID 4", &none), S_OK);
  EXPECT_EQ(seen, (std::vector<std::string>{"Sony SRP-F300 Configuration", "SRP-F3001|4|Input 1|Output F"}));
  EXPECT_GE(boxes.count(), 1);
  EXPECT_EQ(host.messages,
            (std::vector<std::string>{"All channel names must be unique.", "All selected logical devices must have names."}));
  EXPECT_STREQ(config, "COM 2, ID 12");
  ASSERT_EQ(count, 8u);  // the device and seven named channels
  EXPECT_EQ(entries[0].id, 255);
  EXPECT_STREQ(entries[0].name, "SRP-F3001");
  EXPECT_EQ(entries[4].id, 4);  // Output B has no name: left out
  EXPECT_STREQ(entries[4].name, "Output C");
  EXPECT_EQ(entries[3].flags, kMinorDeviceActive);
  // The host applies the new text through Connect: until then nothing changed.
  EXPECT_EQ(device->PortNumber(), 0);
  EXPECT_EQ(device->UnitId(), 1);
}

TEST_F(ConfigDialog, ExistingDeviceShowsItsNamesAndCancelChangesNothing) {
  katesting::ModalHandlers modals;
  std::string shown;
  modals.on(354, [&](HWND dialog) {
    shown = katesting::ItemText(dialog, 1019) + "|" + katesting::ItemText(dialog, 1006) + "|" +
            std::to_string(IsDlgButtonChecked(dialog, 1046)) + std::to_string(IsDlgButtonChecked(dialog, 1045));
    katesting::SetItemText(dialog, 1019, "");
    katesting::PressButton(dialog, IDOK);  // no device name
    katesting::PressButton(dialog, IDCANCEL);
  });
  std::vector<MinorDevice> records = {Record(255, 0, "Rack"), Record(2, 1, "Main L"), Record(0, 0, "Mix")};
  EXPECT_EQ(Configure("COM 1, ID 7", &records), -1);
  EXPECT_EQ(shown, "Rack|Main L|10");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].rfind("Please specify a primary device name.", 0), 0u);
  EXPECT_STREQ(config, "COM 1, ID 7");

  // A configuration text that does not parse shows no dialog.
  modals.on(354, [&](HWND) { ADD_FAILURE() << "no dialog expected"; });
  EXPECT_EQ(Configure("COM 1, ID 100", &records), -1);
}

TEST_F(ConfigDialog, SystemControlButtonFromThePanelOpensSystemControlEvenAfterARefusal) {
  katesting::ModalHandlers modals;
  bool visible = false;
  modals.on(354, [&](HWND dialog) {
    visible = IsWindowVisible(GetDlgItem(dialog, 1093)) != 0;
    katesting::SetItemText(dialog, 1019, "");
    katesting::PressButton(dialog, 1093);  // the name message, then System Control
    katesting::PressButton(dialog, IDCANCEL);
  });
  device->SetConfigFromPanel();
  std::vector<MinorDevice> records = {Record(255, 0, "Rack"), Record(2, 1, "Main L")};
  EXPECT_EQ(Configure("COM 1, ID 7", &records), -1);
  EXPECT_TRUE(visible);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(device->IsSystemControlOpen(), S_OK);
  EXPECT_FALSE(device->ConfigFromPanel());
  device->CloseSystemControl();
}

}  // namespace
