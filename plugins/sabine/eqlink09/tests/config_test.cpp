// The configuration dialog of the Sabine device object, run headless from the
// plug-in's resources: default names, the unit list from discovery, the
// configuration string and channel records it hands back, and its refusals.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/layout.h>
#include <katesting/message_window.h>
#include <win32/controls.h>

#include <cstring>
#include <set>

#include "sabine_dialog_ids.h"
#include "sabine_rig.h"

namespace {

// Set during static initialisation, so the variable is in place before a test opens a window.
// SetUp checks that setting it worked.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The record starts zeroed and the copy stops one byte short, so a name that is too long is cut
// but still ends in a zero.
MinorDevice Record(BYTE id, BYTE flags, const char* name) {
  MinorDevice m{};
  m.id = id;
  m.flags = flags;
  std::strncpy(m.name, name, sizeof m.name - 1);
  return m;
}

// The host's answer to whether a device name is taken.
class NamesInUse : public IEqHost2 {
public:
  // Filled by a test before it calls Configure; an empty set means that no name is taken.
  std::set<std::string> taken;
  STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
  // The object is a member of the fixture, so the reference count is a constant and Release
  // deletes nothing.
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(ShowDevicePopup)(LONG, LONG) override { return S_OK; }
  STDMETHOD(IsDeviceNameInUse)(const char* name, EqDeviceHandle) override { return taken.count(name) ? 1 : 0; }
};

class SabineConfig : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    rig.device->SetHost2(&names);
    rig.AnswerWhileSleeping();
  }
  // Runs the whole dialog: it returns only after a modal handler has closed it. The string, the
  // count and the record pointer are passed by address and may come back changed. The start string
  // must fit the 40-byte buffer with its terminating zero.
  HRESULT Configure(const char* start, std::vector<MinorDevice> records, LONG sameType = 0) {
    std::strcpy(config, start);
    given = std::move(records);
    count = static_cast<WORD>(given.size());
    // Points at the test's own records at first; the device may replace the pointer, so results
    // are read through entries and not through given.
    entries = given.data();
    return rig.device->Configure(config, sizeof config, &count, &entries, sameType, 0, nullptr);
  }
  // Meaningful only after Configure. It copies the records, so the test does not depend on how
  // long the device keeps its array.
  std::vector<MinorDevice> Returned() const { return std::vector<MinorDevice>(entries, entries + count); }

  SabineRig rig;
  NamesInUse names;
  char config[40] = {};
  std::vector<MinorDevice> given;
  WORD count = 0;
  MinorDevice* entries = nullptr;
};

// The handler's checks run while Configure is still waiting on the dialog. Comparing seen
// afterwards also proves that the dialog opened, since it would be empty otherwise.
TEST_F(SabineConfig, NewDeviceGetsAFreeNameAndAPortWithoutUnits) {
  names.taken = {"GRAPHI-Q2"};
  katesting::ModalHandlers modals;
  std::vector<std::string> seen;
  modals.on(IDD_SABINE_CONFIG, [&](HWND dialog) {
    seen.push_back(katesting::WindowText(dialog));
    seen.push_back(katesting::ItemText(dialog, IDC_SABINE_DEVICE_NAME) + "|" +
                   katesting::ItemText(dialog, IDC_SABINE_NAME_A) + "|" + katesting::ItemText(dialog, IDC_SABINE_NAME_B));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_SABINE_SYSTEM_CONTROL)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_SABINE_PROGRESS)));
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SABINE_SHOW_A), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SABINE_SHOW_B), BST_CHECKED);
    katesting::ClickButton(dialog, IDC_SABINE_COM1 + 1);  // COM 2: nothing there
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_SABINE_UNIT_LIST, CB_GETCOUNT, 0, 0), 0);
    katesting::PressButton(dialog, IDOK);
  });
  // No records are given, so the names must come from the defaults. With GRAPHI-Q2 taken and 2 as
  // the count of the same type, the result is GRAPHI-Q3.
  ASSERT_EQ(Configure("COM 1, CHANNELS 1, ID 0", {}, 2), S_OK);
  EXPECT_EQ(seen, (std::vector<std::string>{"Sabine GRAPHI-Q Configuration", "GRAPHI-Q3|Channel A|Channel B"}));
  // Only the port differs from the start string; with no unit to choose, the channel count and the
  // ID stay.
  EXPECT_STREQ(config, "COM 2, CHANNELS 1, ID 0");
  const std::vector<MinorDevice> records = Returned();
  // The order is the whole device, channel A, channel B, so index 2 is the record with id 1.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_STREQ(records[0].name, "GRAPHI-Q3");
  EXPECT_EQ(records[0].id, kMinorDeviceWhole);
  EXPECT_EQ(records[2].id, 1);
  EXPECT_EQ(records[2].flags, kMinorDeviceActive);
  ASSERT_FALSE(rig.host.messages.empty());
  // A port that cannot be opened is reported, but OK is still accepted.
  EXPECT_EQ(rig.host.messages[0], "Discovery failed because the serial port is busy.\n");
  EXPECT_EQ(rig.device->PortNumber(), 1);  // the host applies the new string through Connect
}

// Presses OK three times: the first two are refused with a message and leave the dialog open, and
// the third closes it once channel B is no longer shown.
TEST_F(SabineConfig, DiscoveredUnitIsChosenAndNamesAreChecked) {
  katesting::ModalHandlers modals;
  std::vector<std::string> units;
  modals.on(IDD_SABINE_CONFIG, [&](HWND dialog) {
    katesting::PressButton(dialog, IDC_SABINE_DISCOVER);
    for (int i = 0; i < SendDlgItemMessageA(dialog, IDC_SABINE_UNIT_LIST, CB_GETCOUNT, 0, 0); ++i) {
      char text[16] = "";
      SendDlgItemMessageA(dialog, IDC_SABINE_UNIT_LIST, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      units.push_back(text);
    }
    EXPECT_TRUE(katesting::ChooseComboItem(dialog, IDC_SABINE_UNIT_LIST, "9"));
    katesting::SetItemText(dialog, IDC_SABINE_NAME_B, "Wedges");
    katesting::PressButton(dialog, IDOK);  // two channels named alike
    katesting::SetItemText(dialog, IDC_SABINE_NAME_B, "");
    katesting::PressButton(dialog, IDOK);  // B shown without a name
    SendDlgItemMessageA(dialog, IDC_SABINE_SHOW_B, BM_SETCHECK, BST_UNCHECKED, 0);
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_EQ(Configure("COM 3, CHANNELS 2, ID 5",
                      {Record(255, 0, "Monitors"), Record(0, 1, "Wedges"), Record(1, 1, "Sidefill")}),
            S_OK);
  // The count is checked apart from the set below, because a set would hide a unit listed twice.
  // The set in turn leaves the order of the answers open.
  EXPECT_EQ(units.size(), 2u);
  EXPECT_EQ(std::set<std::string>(units.begin(), units.end()), (std::set<std::string>{"5", "9"}));
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"All channel names must be unique.",
                                                         "All selected logical devices must have names."}));
  // The chosen unit brings its own ID and channel count: the string began with CHANNELS 2 and ID
  // 5.
  EXPECT_STREQ(config, "COM 3, CHANNELS 1, ID 9");
  const std::vector<MinorDevice> records = Returned();
  // A channel that is not shown gets no record, even though one was passed in for it. Left are the
  // whole device and channel A.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_STREQ(records[1].name, "Wedges");
  EXPECT_EQ(rig.device->UnitId(), 0);  // as before: the host applies the new string through Connect
}

TEST_F(SabineConfig, CancelAndUnreadableStringsChangeNothing) {
  // Gives the device a port and unit that occur in neither string below, so a value leaking from
  // Configure would show.
  ASSERT_TRUE(rig.device->ParsePortDescription("COM 4, CHANNELS 2, ID 7"));
  // Port 12 does not fit the string's one-digit port. No dialog handler is registered yet, so the
  // refusal has to come before a dialog opens.
  EXPECT_EQ(Configure("COM 12, CHANNELS 2, ID 5", {}), -1);
  katesting::ModalHandlers modals;
  modals.on(IDD_SABINE_CONFIG, [&](HWND dialog) {
    katesting::SetItemText(dialog, IDC_SABINE_DEVICE_NAME, "");
    katesting::PressButton(dialog, IDOK);
    // Works only because the refused OK has left the dialog open.
    katesting::PressButton(dialog, IDCANCEL);
  });
  ASSERT_EQ(Configure("COM 3, CHANNELS 2, ID 5", {Record(255, 0, "Monitors")}), -1);
  ASSERT_EQ(rig.host.messages.size(), 1u);
  // Only the start of the message is compared.
  EXPECT_EQ(rig.host.messages[0].rfind("Please specify a primary device name.", 0), 0u);
  EXPECT_EQ(rig.device->PortNumber(), 4);
  EXPECT_EQ(rig.device->UnitId(), 7);
  EXPECT_STREQ(config, "COM 3, CHANNELS 2, ID 5");
}

TEST_F(SabineConfig, DiscoveryShowsItsProgressAndLetsTheDialogAnswer) {
  katesting::ModalHandlers modals;
  std::string during, after;
  modals.on(IDD_SABINE_CONFIG, [&](HWND dialog) {
    auto shown = [dialog] {
      return std::to_string(IsWindowVisible(GetDlgItem(dialog, IDC_SABINE_PROGRESS))) + "|" +
             katesting::ItemText(dialog, IDC_SABINE_PROGRESS_TEXT) + "|" +
             std::to_string(IsWindowVisible(GetDlgItem(dialog, IDC_SABINE_PROGRESS_TEXT)));
    };
    // Must be registered before the button is pressed, since the press returns only when discovery
    // is over. The callback runs only if discovery dispatches messages meanwhile, which is what
    // the test is after.
    katesting::RunWhenDispatched([&] { during = shown(); });
    katesting::PressButton(dialog, IDC_SABINE_DISCOVER);
    after = shown();
    katesting::PressButton(dialog, IDCANCEL);
  });
  EXPECT_EQ(Configure("COM 3, CHANNELS 2, ID 5", {Record(255, 0, "Monitors"), Record(0, 1, "Wedges")}), -1);
  EXPECT_EQ(during, "1|Discovering devices on COM 3|1");
  // The text keeps its last content and is merely hidden, together with the progress bar.
  EXPECT_EQ(after, "0|Discovering devices on COM 3|0");
}

// The first heading consists of two controls, so it is checked as a chain: 1023 over 1024, and
// 1024 over the check box. Cancelling makes Configure return -1.
TEST_F(SabineConfig, ColumnHeadingsStandOverTheirColumns) {
  katesting::ModalHandlers modals;
  modals.on(IDD_SABINE_CONFIG, [&](HWND dialog) {
    auto item = [dialog](int id) { return GetDlgItem(dialog, id); };
    EXPECT_TRUE(katesting::StandsOver(item(1023), item(1024)));  // "Show In" over "Drop-Down List:"
    EXPECT_TRUE(katesting::StandsOver(item(1024), item(IDC_SABINE_SHOW_A)));
    EXPECT_TRUE(katesting::StandsOver(item(1022), item(IDC_SABINE_NAME_A)));  // "Name:"
    katesting::PressButton(dialog, IDCANCEL);
  });
  EXPECT_EQ(Configure("COM 3, CHANNELS 2, ID 5", {Record(255, 0, "Monitors"), Record(0, 1, "Wedges")}), -1);
}

}  // namespace
