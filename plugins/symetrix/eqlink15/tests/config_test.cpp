// The configuration dialog of the Symetrix device object, run headless from
// the plug-in's resources.
#include <gtest/gtest.h>

#include <fake_eq_host.h>
#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <cstring>
#include <set>
#include <string>

#include "CMyeq.h"

namespace {

// Runs while statics are initialised, before a test can open a window; SetUp asserts that it
// succeeded.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The host's device names in use.
struct NamesInUse : IEqHost2 {
  std::set<std::string> names;
  STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
  // The object is a member of the fixture and dies with it, so references are not counted and
  // Release deletes nothing.
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(ShowDevicePopup)(LONG, LONG) override { return S_OK; }
  // The handle is ignored, so a listed name counts as taken whichever device asks.
  STDMETHOD(IsDeviceNameInUse)(const char* name, EqDeviceHandle) override { return names.count(name) ? 1 : 0; }
};

class ConfigDialog : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    device = new CMyeq;
    device->AddRef();
    device->Init(&host, 0x5157);
    device->SetHost2(&inUse);
  }
  void TearDown() override { device->Release(); }
  // count and entries are passed by address and can be changed by the call, so tests read these
  // members afterwards and not the vector. start must fit into 40 bytes with its terminator.
  HRESULT Configure(const char* start, std::vector<MinorDevice>* records, LONG sameType = 0) {
    std::strcpy(config, start);
    count = static_cast<WORD>(records->size());
    entries = records->data();
    return device->Configure(config, sizeof config, &count, &entries, sameType, 0, nullptr);
  }
  FakeEqHost host;
  NamesInUse inUse;
  CMyeq* device;
  char config[40] = {};
  WORD count = 0;
  MinorDevice* entries = nullptr;
};

TEST_F(ConfigDialog, NewDeviceTakesTheFirstFreeNameAndTheChosenPortSpeedAndUnit) {
  inUse.names = {"90222"};
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  std::string caption, shown;
  // Runs inside Configure while the dialog is open, so the strings captured by reference are
  // alive. A refused OK leaves the dialog open, which lets one handler go through the refusals in
  // turn.
  modals.on(354, [&](HWND dialog) {
    char text[64];
    GetWindowTextA(dialog, text, sizeof text);
    caption = text;
    shown = katesting::ItemText(dialog, 1019) + "|" + katesting::ItemText(dialog, 1003) + "|" +
            katesting::ItemText(dialog, 1005) + "|" + katesting::ItemText(dialog, 1006) + "|" +
            std::to_string(IsDlgButtonChecked(dialog, 1043)) + std::to_string(IsDlgButtonChecked(dialog, 1046));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1093)));
    katesting::SetItemText(dialog, 1006, "");
    katesting::PressButton(dialog, IDOK);  // a shown output without a name
    katesting::SetItemText(dialog, 1006, "Output 1");
    katesting::PressButton(dialog, IDOK);  // two equal names
    // 1049 and 1050 switch the outputs between shown and hidden. With both off OK is refused; the
    // second press of 1050 brings output 2 back.
    katesting::PressButton(dialog, 1049);
    katesting::PressButton(dialog, 1050);
    katesting::PressButton(dialog, IDOK);  // nothing shown
    katesting::PressButton(dialog, 1050);
    katesting::SetItemText(dialog, 1005, "");
    katesting::SetItemText(dialog, 1006, "Fills");
    katesting::SetItemText(dialog, 1003, "5");
    // This button and the next choose COM 2 and 38400 in place of the COM 3 and 19200 passed in.
    katesting::PressButton(dialog, 1042);
    katesting::PressButton(dialog, 1047);
    katesting::PressButton(dialog, IDOK);  // output 1 hidden and unnamed: accepted
  });
  std::vector<MinorDevice> none;
  ASSERT_EQ(Configure("COM 3, SPEED 19200, ID 4", &none, 2), S_OK);
  EXPECT_EQ(caption, "Symetrix 9022 Configuration");
  EXPECT_EQ(shown, "90223|4|Output 1|Output 2|11");  // "90222" is taken
  // Comparing the whole list checks the order too, and that the last OK raised no message.
  EXPECT_EQ(host.messages, (std::vector<std::string>{"All selected logical devices must have names.",
                                                     "All channel names must be unique.",
                                                     "You must show at least one name in the drop-down list."}));
  EXPECT_STREQ(config, "COM 2, SPEED 38400, ID 5");
  ASSERT_EQ(count, 2u);
  // Record 255 holds the device name. The hidden first output gets no record, so the next one has
  // id 1, the second output.
  EXPECT_EQ(entries[0].id, 255);
  EXPECT_STREQ(entries[0].name, "90223");
  EXPECT_EQ(entries[1].id, 1);
  EXPECT_EQ(entries[1].flags, kMinorDeviceActive);
  EXPECT_STREQ(entries[1].name, "Fills");
  // The host applies the new text through Connect: until then nothing changed.
  EXPECT_EQ(device->PortNumber(), 0);
  EXPECT_EQ(device->Speed(), 38400);
  // Unit 1 is neither the 4 of the starting text nor the 5 chosen in the dialog.
  EXPECT_EQ(device->UnitId(), 1);
}

TEST_F(ConfigDialog, ExistingDeviceKeepsItsNamesAndCancelChangesNothing) {
  inUse.names = {"Stage"};
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  std::string shown;
  modals.on(354, [&](HWND dialog) {
    shown = katesting::ItemText(dialog, 1019) + "|" + katesting::ItemText(dialog, 1006) + "|" +
            std::to_string(IsDlgButtonChecked(dialog, 1049)) + std::to_string(IsDlgButtonChecked(dialog, 1050));
    katesting::SetItemText(dialog, 1019, "Stage");
    katesting::PressButton(dialog, IDOK);  // the name is another device's
    katesting::SetItemText(dialog, 1019, "");
    katesting::PressButton(dialog, IDOK);  // no device name
    katesting::PressButton(dialog, IDCANCEL);
  });
  // The records are not in id order, so the expected texts show that they are matched by id:
  // Fills, with id 1, belongs in 1006. The second argument decides whether an output starts as
  // shown.
  std::vector<MinorDevice> records = {MakeMinorDevice(255, 0, "Rack"), MakeMinorDevice(1, 1, "Fills"),
                                      MakeMinorDevice(0, 0, "Mains")};
  EXPECT_EQ(Configure("COM 1, SPEED 38400, ID 7", &records), -1);
  EXPECT_EQ(shown, "Rack|Fills|01");
  // The two refused names make two messages, and Cancel adds none.
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0], "The name \"Stage\" is in use by another device.");
  // rfind from position 0 is a prefix test; the rest of the message is left open.
  EXPECT_EQ(host.messages[1].rfind("Please specify a primary device name.", 0), 0u);
  EXPECT_STREQ(config, "COM 1, SPEED 38400, ID 7");

  // A configuration text that does not parse shows no dialog.
  modals.on(354, [&](HWND) { ADD_FAILURE() << "no dialog expected"; });
  // Cancel returns -1 as well, so the handler above is what tells a refused text from a cancelled
  // dialog.
  EXPECT_EQ(Configure("COM 12, SPEED 38400, ID 7", &records), -1);
}

}  // namespace
