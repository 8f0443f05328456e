// The Biamp plug-in's dialogs, run headless from its resources: the
// configuration dialog, the memory dialogs with the save-before-loading
// note, and the System Control window against the simulated unit.
#include <gtest/gtest.h>

#include <biamp_tables.h>
#include <biamp_wire.h>
#include <katesting/dialog_driver.h>
#include <katesting/layout.h>
#include <win32/controls.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "biamp_rig.h"

namespace {

using namespace biamp;
// Set during static initialization, so the variable is in the environment before a test body can
// open a window. setenv returns 0 on success, and the tests assert this flag first, so a failed
// setting stops them instead of letting dialogs reach a real display.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The host's device names in use.
struct NamesInUse : IEqHost2 {
  // A test fills this set to make names count as taken; the match is exact, case included.
  std::set<std::string> names;
  STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
  // The counts are constant because the object is a member of the fixture, which owns it; a
  // Release from the device must not destroy it.
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(ShowDevicePopup)(LONG, LONG) override { return S_OK; }
  STDMETHOD(IsDeviceNameInUse)(const char* name, EqDeviceHandle) override { return names.count(name) ? 1 : 0; }
};

// Gives each test a new device with a fake host and a list of taken names, initialized but never
// connected. The fields after the device are the in and out arguments of Configure, kept here so
// that a test can look at them after the call.
class ConfigDialog : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    device = new CMyeq;
    // This reference is the one TearDown gives back. TearDown runs before the fixture's members
    // are destroyed, so the host and the name list are still there when it does.
    device->AddRef();
    device->Init(&host, 0x5158);
    device->SetHost2(&inUse);
  }
  void TearDown() override { device->Release(); }
  // Copies the start text into the 48-byte buffer, so it may have at most 47 characters, and
  // points the entries at the caller's records. The device may replace both count and entries: a
  // test that passes an empty vector still finds at least two records afterwards. Read the result
  // through those two fields, not through the vector.
  HRESULT Configure(const char* start, std::vector<MinorDevice>* records, LONG sameType = 1) {
    std::strcpy(config, start);
    count = static_cast<WORD>(records->size());
    entries = records->data();
    return device->Configure(config, sizeof config, &count, &entries, sameType, 0, nullptr);
  }
  FakeEqHost host;
  NamesInUse inUse;
  CMyeq* device;
  char config[48] = {};
  WORD count = 0;
  MinorDevice* entries = nullptr;
};

TEST_F(ConfigDialog, NewDeviceTakesTheFirstFreeNameAndAOneOutputTypeDropsOutput2) {
  inUse.names = {"Advantage MSP1"};
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  std::string caption, shown;
  // Starts as true so that the check after the dialog fails if the handler never gets to the type
  // change.
  bool secondEnabledAfterMsp11 = true;
  // The handler runs while Configure is still inside its modal dialog. It stores what it sees in
  // the locals captured by reference, and these are compared once Configure has returned.
  modals.on(354, [&](HWND dialog) {
    char text[64];
    GetWindowTextA(dialog, text, sizeof text);
    caption = text;
    // Device name, both output names, then the check states of three buttons as digits, so "111"
    // means all three are checked.
    shown = katesting::ItemText(dialog, 1019) + "|" + katesting::ItemText(dialog, 1005) + "|" +
            katesting::ItemText(dialog, 1006) + "|" + std::to_string(IsDlgButtonChecked(dialog, 1072)) +
            std::to_string(IsDlgButtonChecked(dialog, 1063)) + std::to_string(IsDlgButtonChecked(dialog, 1054));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1093)));
    // Output 1 now has the same name as output 2 should not have: OK is refused with a message and
    // the dialog stays open, which the following steps rely on.
    katesting::SetItemText(dialog, 1006, "Output 1");
    katesting::PressButton(dialog, IDOK);  // two equal names
    // The device's own name takes part in the uniqueness check. It is "Advantage MSP2" here
    // because "Advantage MSP1" is taken.
    katesting::SetItemText(dialog, 1006, "Advantage MSP2");
    katesting::PressButton(dialog, IDOK);  // an output named like the device
    katesting::SetItemText(dialog, 1006, "Fills");
    katesting::PressButton(dialog, 1061);  // MSP11
    // Either control still being enabled counts as a failure, so both must be disabled by the type
    // change.
    secondEnabledAfterMsp11 = IsWindowEnabled(GetDlgItem(dialog, 1072)) || IsWindowEnabled(GetDlgItem(dialog, 1006));
    // These two presses account for the change from COM 1 to COM 2 and from 38400 to 9600 in the
    // text expected below.
    katesting::PressButton(dialog, 1042);
    katesting::PressButton(dialog, 1052);
    katesting::SetItemText(dialog, 1003, "12");
    katesting::PressButton(dialog, IDOK);
  });
  std::vector<MinorDevice> none;
  ASSERT_EQ(Configure("COM 1, SPEED 38400, TYPE 2, ID 1", &none), S_OK);
  EXPECT_EQ(caption, "Biamp Advantage MSP Configuration");
  EXPECT_EQ(shown, "Advantage MSP2|Output 1|Output 2|111");
  EXPECT_FALSE(secondEnabledAfterMsp11);
  EXPECT_EQ(host.messages,
            (std::vector<std::string>{"All channel names must be unique.", "All channel names must be unique."}));
  // The speed is written with five digits, hence 09600, while the ID stands as typed.
  EXPECT_STREQ(config, "COM 2, SPEED 09600, TYPE 0, ID 12");
  // The device and output 1; output 2 keeps its name but is not shown.
  ASSERT_GE(count, 2u);
  // Id 255 marks the device itself; outputs are numbered from 0, so output 1 has id 0.
  EXPECT_EQ(entries[0].id, 255);
  EXPECT_STREQ(entries[0].name, "Advantage MSP2");
  EXPECT_EQ(entries[1].id, 0);
  EXPECT_EQ(entries[1].flags, kMinorDeviceActive);
  // The count may exceed two, but no record past output 1 may be active.
  for (WORD i = 2; i < count; ++i) EXPECT_EQ(entries[i].flags & kMinorDeviceActive, 0) << i;
  // The host applies the new text through Connect: until then nothing changed.
  EXPECT_EQ(device->UnitType(), 2);
  EXPECT_EQ(device->UnitId(), 1);
}

// Cancelling and an unusable text both answer -1. After the cancel, count and the entries pointer
// must still be the caller's.
TEST_F(ConfigDialog, CancelAndBadTextsLeaveEverything) {
  katesting::ModalHandlers modals;
  modals.on(354, [&](HWND dialog) { katesting::PressButton(dialog, IDCANCEL); });
  std::vector<MinorDevice> records = {MakeMinorDevice(255, 0, "Rack"), MakeMinorDevice(0, 1, "Mains")};
  EXPECT_EQ(Configure("COM 1, SPEED 38400, TYPE 1, ID 7", &records), -1);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(entries, records.data());
  // From here a dialog is itself a failure: a text without TYPE, or with TYPE 5, has to be turned
  // down before one opens.
  modals.on(354, [&](HWND) { ADD_FAILURE() << "no dialog expected"; });
  EXPECT_EQ(Configure("COM 1, SPEED 38400, ID 7", &records), -1);
  EXPECT_EQ(Configure("COM 1, SPEED 38400, TYPE 5, ID 7", &records), -1);
}

TEST(BiampMemoryDialogs, NumbersStayInRangeAndTheButtonsReachTheUnit) {
  ASSERT_TRUE(kHeadless);
  BiampRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_TRUE(rig.Settle());
  // A gain that only memory 5 is given, so finding 11 in the unit's state later proves which
  // memory was recalled.
  rig.unit.Memory(5).channel[0].outputGain = 11;
  katesting::ModalHandlers modals;
  std::string typed, spun;
  modals.on(136, [&](HWND note) {
    katesting::PressButton(note, 1028);
    katesting::PressButton(note, 3);  // No: straight to Recall
  });
  modals.on(350, [&](HWND dialog) {
    katesting::SetItemText(dialog, 1099, "17");
    typed = katesting::ItemText(dialog, 1099);
    // A step of -1 raises the number, as up-down controls report it: four steps from 1 give 5.
    katesting::StepUpDown(dialog, 1095, -1);
    katesting::StepUpDown(dialog, 1095, -1);
    katesting::StepUpDown(dialog, 1095, -1);
    katesting::StepUpDown(dialog, 1095, -1);
    spun = katesting::ItemText(dialog, 1099);
    katesting::PressButton(dialog, 1094);
  });
  rig.device->RecallWithSaveNote();
  EXPECT_EQ(typed, "1");  // 17 reverts to the number before
  EXPECT_EQ(spun, "5");
  EXPECT_EQ(rig.device->LastMemoryNumber(), 5);
  EXPECT_TRUE(rig.device->NoLoadSaveWarn());
  EXPECT_EQ(rig.host.busy, 0);  // restored after the dialog
  // The recall's traffic has to finish before the unit's state can be compared.
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.State().channel[0].outputGain, 11);

  // Store: the number kept from before, the store and its follow-up for each output.
  rig.unit.ClearReceived();
  modals.on(351, [&](HWND dialog) {
    typed = katesting::ItemText(dialog, 1099);
    katesting::PressButton(dialog, 1380);
  });
  rig.device->DoStoreDialog();
  EXPECT_EQ(typed, "5");
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.ReceivedIds(), (std::vector<int>{kStoreMemory, kAfterStore, kStoreMemory, kAfterStore}));
  char name[80];
  WORD modified = 1;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Program 5");
}

// Opens the System Control window on a simulated unit of a chosen type and keeps the handles of
// the window and its pages. Tests type into the pages, then compare the unit's state or the
// requests it received.
class SystemControl : public ::testing::Test {
protected:
  void Open(int unitType) {
    ASSERT_TRUE(kHeadless);
    // A rig made beforehand must have the same unit type as the one passed here, since the type
    // also goes into the connection text.
    if (!rig) rig = std::make_unique<BiampRig>(unitType);  // a test may set the unit up first
    ASSERT_TRUE(rig->OpenAndRead("COM 3, SPEED 38400, TYPE " + std::to_string(unitType) + ", ID 1"));
    ASSERT_TRUE(rig->Settle());
    ASSERT_EQ(rig->device->OpenSystemControl(), S_OK);
    // Windows are found by a control they contain: 1070 is the tab control, and 1100, 1200 and
    // 1300 each identify a page. The matrix handle is not asserted because a one-output unit has
    // only two tabs.
    window = katesting::WindowWith(nullptr, 1070);
    ASSERT_NE(window, nullptr);
    general = katesting::WindowWith(window, 1100);
    filters = katesting::WindowWith(window, 1200);
    matrix = katesting::WindowWith(window, 1300);
    ASSERT_NE(general, nullptr);
    ASSERT_NE(filters, nullptr);
    // Drops the requests of the opening read, so a test's first received id belongs to its own
    // action.
    rig->unit.ClearReceived();
  }
  void TearDown() override {
    // The rig is null if Open stopped before making it. The window is closed while the device
    // still exists, as the rig goes only with the fixture.
    if (rig) rig->device->CloseSystemControl();
  }
  void Apply() {
    katesting::PressButton(window, 3);
    ASSERT_TRUE(rig->Settle());
  }
  std::unique_ptr<BiampRig> rig;
  HWND window = nullptr, general = nullptr, filters = nullptr, matrix = nullptr;
};

TEST_F(SystemControl, TypedValuesAreHeldToTheUnitsCodes) {
  Open(2);
  char caption[64] = "";
  GetWindowTextA(window, caption, sizeof caption);
  EXPECT_STREQ(caption, "Biamp System Control Options");
  EXPECT_EQ(SendDlgItemMessageA(window, 1070, TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_NE(matrix, nullptr);
  EXPECT_EQ(katesting::ItemText(general, 1100), "0");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 3)));

  // 10 is in range, 25 is above the top of 20, and 2500 is beyond the longest delay. The gain
  // codes checked below fit a count down from 20: 20 - 10 = 10, and 25 held to 20 gives 0.
  katesting::SetItemText(general, 1100, "10");
  katesting::SetItemText(general, 1101, "25");
  katesting::SetItemText(general, 1110, "2500");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, 3)));
  Apply();
  EXPECT_EQ(rig->unit.State().channel[0].inputGain, 10);
  EXPECT_EQ(rig->unit.State().channel[1].inputGain, 0);
  EXPECT_EQ(rig->unit.State().channel[0].delay, static_cast<uint32_t>(kDelayTop));
  // Read back after the apply, the pages show what the unit has.
  EXPECT_EQ(katesting::ItemText(general, 1101), "20");
  // Only the first seven characters are compared, so further decimals do not matter.
  EXPECT_EQ(katesting::ItemText(general, 1110).substr(0, 7), "1359.98");

  // Linkwitz-Riley with an odd slope goes to the next even one.
  SendDlgItemMessageA(filters, 1232, CB_SETCURSEL, 2, 0);  // 18 dB
  SendDlgItemMessageA(filters, 1231, CB_SETCURSEL, 1, 0);  // Linkwitz-Riley
  // CB_SETCURSEL sends no notification to the parent, so the selection change is sent by hand.
  // Without it the page would not learn of either selection.
  SendMessageA(filters, WM_COMMAND, MAKEWPARAM(1231, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(filters, 1231)));
  ASSERT_TRUE(rig->Settle());
  EXPECT_EQ(rig->unit.State().channel[0].filters[kCrossover].order, 4);
  EXPECT_EQ(rig->unit.State().channel[0].filters[kCrossover].shape, kLinkwitzRiley);

  // A spin in the "Channel 2" column of "HPF Freq:" steps channel 1's high-pass at once.
  rig->unit.ClearReceived();
  // The step of -1 raises the frequency code from 30 to 31 without Apply; the other channel
  // staying at 30 shows that the column picks the channel.
  katesting::StepUpDown(filters, 1205, -1);
  ASSERT_TRUE(rig->Settle());
  EXPECT_EQ(rig->unit.State().channel[1].filters[kHighPass].freq, 31);
  EXPECT_EQ(rig->unit.State().channel[0].filters[kHighPass].freq, 30);
  // Matrix: input 2 into channel 1 through matrix 1, inverted.
  katesting::PressButton(matrix, 1322);
  ASSERT_TRUE(rig->Settle());
  EXPECT_EQ(rig->unit.State().channel[0].matrixInvert[1], 1);
}

TEST_F(SystemControl, OneOutputUnitHasNoSecondChannel) {
  Open(0);
  EXPECT_EQ(SendDlgItemMessageA(window, 1070, TCM_GETITEMCOUNT, 0, 0), 2);
  for (int id : {1101, 1105, 1149}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(general, id))) << id;
  for (int id : {1201, 1231, 1234, 1240}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(filters, id))) << id;
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(general, 1100)));
  // -1 means no selection: the second channel's shape list is left blank, while its disabled gain
  // field still reads 0.
  EXPECT_EQ(SendDlgItemMessageA(filters, 1231, CB_GETCURSEL, 0, 0), -1);
  EXPECT_EQ(katesting::ItemText(general, 1101), "0");
  // Mute: a click applies at once.
  katesting::PressButton(general, 1116);
  ASSERT_TRUE(rig->Settle());
  EXPECT_EQ(rig->unit.State().channel[0].mute, 1u);
  // The mute, then the unit read back soon after the apply.
  const std::vector<int> ids = rig->unit.ReceivedIds();
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(ids[0], kMuteOn);
  EXPECT_EQ(ids[1], kVersionRequest);
}

TEST_F(SystemControl, GainMatrixShowsZeroAsZeroWithItsInvertBoxesInsideTheirGroups) {
  // The rig is made before Open so that the gains are in the unit when it is first read.
  rig = std::make_unique<BiampRig>(2);
  rig->unit.State().channel[0].matrixGain[0] = 0;
  rig->unit.State().channel[1].matrixGain[0] = 6;
  Open(2);
  // The page shows the code with its sign turned, so 6 reads as -6; a code of 0 must not come out
  // as "-0".
  EXPECT_EQ(katesting::ItemText(matrix, 1300), "0");
  EXPECT_EQ(katesting::ItemText(matrix, 1301), "-6");
  HWND first = katesting::ChildWithText(matrix, "Gain Matrix 1"), second = katesting::ChildWithText(matrix, "Gain Matrix 2");
  ASSERT_TRUE(first && second);
  // Four invert boxes belong to each group, and each must lie within the group found by its
  // caption.
  for (int id : {1320, 1321, 1322, 1323}) EXPECT_TRUE(katesting::InsideGroup(first, GetDlgItem(matrix, id))) << id;
  for (int id : {1324, 1325, 1326, 1327}) EXPECT_TRUE(katesting::InsideGroup(second, GetDlgItem(matrix, id))) << id;
}

}  // namespace
