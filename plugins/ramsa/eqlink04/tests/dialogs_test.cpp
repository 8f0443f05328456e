// The configuration dialog run headless from the plug-in's resources, with
// the unit behind the device so that its configuration selectors reach it.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <cstring>
#include <set>
#include <string>

#include "ramsa_rig.h"

using namespace ramsa;

namespace {

// Set while statics are initialised, before any test can create a window. SetUp asserts the
// result, so a failed setenv stops each dialog test at its start.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The host's list of device names.
class NamesHost : public IEqHost2 {
public:
  STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
  // The fixture owns this object as a plain member, so the counts are constants and a Release
  // never deletes it.
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(ShowDevicePopup)(LONG, LONG) override { return S_OK; }
  // Answers from the test's own set and ignores the handle, so a name in the set counts as taken
  // whichever device asks.
  STDMETHOD(IsDeviceNameInUse)(const char* name, EqDeviceHandle) override { return taken.count(name) ? 1 : 0; }
  std::set<std::string> taken;
};

// The zeroed record and the copy limit of one byte less than the field keep the name terminated; a
// longer name is cut.
MinorDevice Record(BYTE id, BYTE flags, const char* name) {
  MinorDevice m{};
  m.id = id;
  m.flags = flags;
  std::strncpy(m.name, name, sizeof m.name - 1);
  return m;
}

class RamsaConfigDialog : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    rig.device->SetHost2(&names);
  }
  // The count and entries go in as the test's records and come back as the dialog's result, so
  // tests read the members afterwards. With an empty vector the entries read later are storage
  // supplied by the device. The start text must fit the 40 bytes of config.
  HRESULT Configure(const char* start, std::vector<MinorDevice>* records) {
    std::strcpy(config, start);
    count = static_cast<WORD>(records->size());
    entries = records->data();
    return rig.device->Configure(config, sizeof config, &count, &entries, 0, 0, nullptr);
  }
  RamsaRig rig;
  NamesHost names;
  char config[40] = {};
  WORD count = 0;
  MinorDevice* entries = nullptr;
};

TEST_F(RamsaConfigDialog, NewDeviceGetsFreeNameAndChecksNamesBeforeOk) {
  // With the names ending in 0 and 1 taken, the first free one is WZ-DM352, which the dialog must
  // propose.
  names.taken = {"WZ-DM350", "WZ-DM351", "Rack"};
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  std::string caption, shown;
  // Runs while Configure is still inside the modal dialog. A refused OK leaves the dialog open, so
  // one handler can walk through three refusals before the OK that is accepted.
  modals.on(354, [&](HWND dialog) {
    char text[64];
    GetWindowTextA(dialog, text, sizeof text);
    caption = text;
    shown = katesting::ItemText(dialog, 1010) + "|" + katesting::ItemText(dialog, 1023) + "|" +
            katesting::ItemText(dialog, 1040) + "|" + katesting::ItemText(dialog, 1045);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1049)));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1012), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1019), BST_CHECKED);
    katesting::SetItemText(dialog, 1043, "Main");
    katesting::SetItemText(dialog, 1042, "Main");
    katesting::PressButton(dialog, IDOK);  // two equal channel names
    // Emptying this field removes the duplicate but leaves a shown channel nameless, so the next
    // OK meets the second check.
    katesting::SetItemText(dialog, 1043, "");
    katesting::PressButton(dialog, IDOK);  // a shown channel without a name
    // Once the channel is not shown, its empty name is allowed and OK gets as far as the device
    // name.
    katesting::PressButton(dialog, 1033);  // Output 2 no longer shown
    katesting::SetItemText(dialog, 1010, "Rack");
    katesting::PressButton(dialog, IDOK);  // the name is taken
    katesting::SetItemText(dialog, 1010, "Side");
    katesting::SetItemText(dialog, 1023, "7");
    katesting::PressButton(dialog, 1013);  // COM 2
    katesting::PressButton(dialog, 1017);  // 9600
    katesting::PressButton(dialog, IDOK);
  });
  std::vector<MinorDevice> none;
  ASSERT_EQ(Configure("COM 1, SPEED 38400, ID 1", &none), S_OK);
  EXPECT_EQ(caption, "RAMSA WZ-DM35 Configuration");
  EXPECT_EQ(shown, "WZ-DM352|1|Input A|Output 4");
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"All channel names must be unique.",
                                                         "All selected logical devices must have names.",
                                                         "The name \"Rack\" is in use by another device."}));
  // The speed is padded to five digits, 9600 becoming 09600, the form the port description parser
  // accepts.
  EXPECT_STREQ(config, "COM 2, SPEED 09600, ID 7");
  // The device goes on with its old port until the host connects with the new text.
  EXPECT_EQ(rig.device->PortNumber(), 0);
  EXPECT_EQ(rig.device->Speed(), 38400);
  EXPECT_EQ(rig.device->UnitId(), 1);
  ASSERT_EQ(count, 6u);  // the device and five named channels; Output 2 has no name
  EXPECT_EQ(entries[0].id, 255);
  EXPECT_STREQ(entries[0].name, "Side");
  // Entry 0 is the device itself, so channel 2 is entry 3. Channel 3 was left out, which makes
  // entry 4 channel 4.
  EXPECT_EQ(entries[3].id, 2);
  EXPECT_EQ(entries[3].flags, kMinorDeviceActive);
  EXPECT_EQ(entries[4].id, 4);
  EXPECT_STREQ(entries[4].name, "Output 3");
}

TEST_F(RamsaConfigDialog, ConfigurationSelectorsChangeTheUnitAtOnceEvenOnCancel) {
  ASSERT_TRUE(rig.OpenAndRead("COM 3, SPEED 38400, ID 1", 2));
  ASSERT_TRUE(rig.Settle());
  katesting::ModalHandlers modals;
  // Both start opposite to the expected values, so a handler that never ran fails the test.
  bool routingShownBefore = false, routingShownAfter = true;
  modals.on(354, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 1010), "Rack");
    EXPECT_EQ(katesting::ItemText(dialog, 1042), "Sub");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1032), BST_UNCHECKED);
    routingShownBefore = IsWindowVisible(GetDlgItem(dialog, 1025));
    HWND combo = GetDlgItem(dialog, 1024);
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification is sent by hand on
    // the next line; without it the dialog would not learn of the choice.
    SendMessageA(combo, CB_SETCURSEL, 3, 0);  // "Delay 1"
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1024, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    routingShownAfter = IsWindowVisible(GetDlgItem(dialog, 1025));
    katesting::PressButton(dialog, IDCANCEL);
  });
  // Id 255 names the device. Flags of 0 leave the channel's box unchecked, as the handler expects
  // for "Sub".
  std::vector<MinorDevice> records = {Record(255, 0, "Rack"), Record(2, 0, "Sub"), Record(3, 1, "Top")};
  EXPECT_EQ(Configure("COM 3, SPEED 38400, ID 1", &records), -1);
  EXPECT_TRUE(routingShownBefore);
  EXPECT_FALSE(routingShownAfter);
  // Cancel does not withdraw the queued write; it needs this time to reach the unit.
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Program()[kConfiguration], 3);
  EXPECT_EQ(rig.device->Image()[kConfiguration], 3);

  // A text that does not parse shows no dialog.
  bool opened = false;
  // If a dialog did open, this records it and closes it, so the test fails instead of waiting in a
  // modal loop.
  modals.on(354, [&](HWND dialog) {
    opened = true;
    katesting::PressButton(dialog, IDCANCEL);
  });
  EXPECT_EQ(Configure("COM 12, SPEED 38400, ID 1", &records), -1);
  EXPECT_FALSE(opened);
}

}  // namespace
