// The TC 1128's EQ panel in its EQ window, and its configuration and
// program dialogs, headless, against the simulated unit.
#include <katesting/dialog_driver.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cstring>
#include <set>

#include "tc_rig.h"

namespace {

using namespace tc;
// This runs as a namespace-scope initializer, so the display setting is in the environment before
// the first test creates a window. SetUp then asserts that setenv succeeded.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class TcDialogs : public TcRig {
protected:
  void SetUp() override { ASSERT_TRUE(kHeadless); }
  // Selects no band, so a test starts in the unselected state. The unit's record is cleared last,
  // so later write counts leave out the requests sent at open.
  HWND OpenWindow() {
    OpenAndRead();
    EXPECT_EQ(device->CreatePanel(nullptr), S_OK);
    EXPECT_EQ(device->ShowPanel(1), S_OK);
    unit.ClearReceived();
    return device->EqWindow().m_hWnd;
  }
  // Typing alone is not enough here: moving the focus to another control is what makes the panel
  // take the text.
  static void TypeAndLeave(HWND w, int id, const std::string& text) {
    katesting::SetItemText(w, id, text);  // takes the focus first
    SetFocus(GetDlgItem(w, IDC_TC_SHOW_INVERTED));
  }
};

TEST_F(TcDialogs, PanelShowsTheSelectedBandAndItsEditsReachTheUnit) {
  // Set before the unit is read, so the panel gets it with the first program: 28 is three 1 dB
  // steps above the zero step 25, hence "3.00" below.
  unit.Program()[6] = 28;
  HWND w = OpenWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(katesting::WindowText(w), "TC1128");
  EXPECT_EQ(katesting::ItemText(w, IDC_TC_BAND_NAME), "No Filter Selected");
  // With no band selected the field holds one space, not an empty text.
  EXPECT_EQ(katesting::ItemText(w, IDC_TC_FREQ), " ");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, IDC_TC_BAND_GAIN)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, IDC_TC_BAND_GAIN_SPIN)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, IDC_TC_FLAT)));
  EXPECT_EQ(IsDlgButtonChecked(w, IDC_TC_RANGE12), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(w, IDC_TC_EQ_IN), BST_CHECKED);

  // Bands count from 0 in the interface and from 1 on the panel, so index 6 reads "Filter 7".
  device->SelectFilter(6);
  EXPECT_EQ(katesting::ItemText(w, IDC_TC_BAND_NAME), "Filter 7");
  EXPECT_EQ(katesting::ItemText(w, IDC_TC_FREQ), "125.00");
  EXPECT_EQ(katesting::ItemText(w, IDC_TC_BANDWIDTH), "0.33");
  EXPECT_EQ(katesting::ItemText(w, IDC_TC_BAND_GAIN), "3.00");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(w, IDC_TC_FLAT)));
  // In the 12 dB range a step is 1 dB: 25 - 4 = 21.
  TypeAndLeave(w, IDC_TC_BAND_GAIN, "-4");
  EXPECT_EQ(unit.Program()[6], 21);
  // An up-down control reports a negative delta for its up arrow, so -1 raises the gain from 21 to
  // 22.
  katesting::StepUpDown(w, IDC_TC_BAND_GAIN_SPIN, -1);
  EXPECT_EQ(unit.Program()[6], 22);
  TypeAndLeave(w, IDC_TC_BAND_GAIN, "n");  // the lowest step
  EXPECT_EQ(unit.Program()[6], kLowestGain);

  // "m" in the output gain sets its lowest step; another letter keeps the value, shows it again and sends nothing.
  unit.ClearReceived();
  TypeAndLeave(w, IDC_TC_OUT_GAIN, "m");
  EXPECT_EQ(unit.Program()[kOutGain], kLowestGain);
  EXPECT_EQ(katesting::ItemText(w, IDC_TC_OUT_GAIN), "-12.0");
  // None of the three is a number or the letter for the lowest step. The old value must come back
  // instead of being read as 0 dB.
  for (const char* slip : {"x", "", "-"}) {
    TypeAndLeave(w, IDC_TC_OUT_GAIN, slip);
    EXPECT_EQ(unit.Program()[kOutGain], kLowestGain) << slip;
    EXPECT_EQ(katesting::ItemText(w, IDC_TC_OUT_GAIN), "-12.0") << slip;
  }
  // Four entries were made since the record was cleared, but only the "m" caused a write.
  EXPECT_EQ(ProgramWrites(), 1);
  katesting::StepUpDown(w, IDC_TC_OUT_GAIN_SPIN, -1);
  EXPECT_EQ(unit.Program()[kOutGain], kLowestGain + 1);
  TypeAndLeave(w, IDC_TC_GAIN, "3");
  EXPECT_EQ(unit.Program()[kGain], 28);
  EXPECT_EQ(katesting::ItemText(w, IDC_TC_GAIN), "3.0");

  // "6": the program, then the range follow-up; every band reads half its gain.
  unit.ClearReceived();
  // This changes only the unit; the device's own copy still holds 13 from the "n" above. The step
  // makes that 14 and sends the whole program, overwriting the 0.
  unit.Program()[6] = 0;
  device->StepGain(6, 1);
  katesting::PressButton(w, IDC_TC_RANGE6);
  EXPECT_EQ(unit.Program()[kRange], kRange6);
  EXPECT_EQ(unit.RangeFollowUps(), 1);
  EXPECT_EQ(unit.Received().back(), RangeFollowUp(0));
  device->UpdatePanel();
  // The index stays 14 while the step shrinks to 0.5 dB: (14 - 25) * 0.5 = -5.5.
  EXPECT_EQ(katesting::ItemText(w, IDC_TC_BAND_GAIN), "-5.50");
  katesting::PressButton(w, IDC_TC_EQ_IN);
  EXPECT_EQ(unit.Program()[kEqIn], 0);

  katesting::PressButton(w, IDC_TC_FLAT);
  EXPECT_EQ(unit.Program()[6], kZeroGain);
  // Flattening everything also drops the selection, and the host is told so with an all-ones
  // handle.
  katesting::PressButton(w, IDC_TC_ALL_FLAT);
  EXPECT_EQ(katesting::ItemText(w, IDC_TC_BAND_NAME), "No Filter Selected");
  EXPECT_EQ(host.selectedFilter, 0xFFFFFFFFu);
  katesting::PressButton(w, IDC_TC_CONFIG);
  EXPECT_EQ(host.configureRequests, 1);
}

TEST_F(TcDialogs, ProgramNumbersOutsideOneToNinetyNineAreRefused) {
  OpenAndRead();
  // Placed only in the unit's stored program 42, so finding 30 in the device's image later proves
  // that this program was recalled and read.
  unit.Stored(42)[0] = 30;
  katesting::ModalHandlers modals;
  // The handler runs while DoRecallDialog is still waiting, so everything the dialog should be
  // given must be done in here.
  modals.on(IDD_TC_RECALL, [&](HWND dialog) {
    EXPECT_EQ(katesting::WindowText(dialog), "TC1128 Recall Program");
    EXPECT_EQ(katesting::ItemText(dialog, IDC_TC_PROGRAM), "1");
    // The numbers just outside each end of 1..99. The dialog has to stay open after each refusal,
    // because the next entry goes into the same window.
    for (const char* refused : {"0", "100"}) {
      katesting::SetItemText(dialog, IDC_TC_PROGRAM, refused);
      katesting::PressButton(dialog, IDC_TC_RECALL_DEVICE);
    }
    katesting::SetItemText(dialog, IDC_TC_PROGRAM, "42");
    katesting::PressButton(dialog, IDC_TC_RECALL_DEVICE);
  });
  device->DoRecallDialog();
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Please enter a number from 1 to 99.",
                                                     "Please enter a number from 1 to 99."}));
  EXPECT_EQ(host.messageFlags, (std::vector<UINT>{0, 0}));  // plain boxes, no icon
  EXPECT_EQ(host.busy, 0);
  EXPECT_EQ(device->LastProgram(), 42);
  // The recall does not fill the image at once; the device asks for the program after
  // kAfterRecallMs, and the extra 200 ms let the answer arrive.
  Run(CMyeq::kAfterRecallMs + 200);
  EXPECT_EQ(device->Image()[0], 30);

  modals.on(IDD_TC_STORE, [&](HWND dialog) {
    // The store dialog starts from the number last recalled, not from 1.
    EXPECT_EQ(katesting::ItemText(dialog, IDC_TC_PROGRAM), "42");
    katesting::SetItemText(dialog, IDC_TC_PROGRAM, "7");
    katesting::PressButton(dialog, IDC_TC_STORE_DEVICE);
  });
  device->DoStoreDialog();
  EXPECT_EQ(unit.Stored(7)[0], 30);
}

// The host's list of device names.
class NamesHost : public IEqHost2 {
public:
  STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
  // Nothing is counted, because the object lives on the test's stack and must not be deleted
  // through Release.
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(ShowDevicePopup)(LONG, LONG) override { return S_OK; }
  // Compares the exact name and ignores which device is asking.
  STDMETHOD(IsDeviceNameInUse)(const char* name, EqDeviceHandle) override { return taken.count(name) ? 1 : 0; }
  std::set<std::string> taken;
};

TEST_F(TcDialogs, ConfigurationNamesANewDeviceAndChecksTheName) {
  NamesHost names;
  // The two tc names make the dialog propose tc4; tc1 is not taken either, yet it is not what is
  // offered.
  names.taken = {"tc2", "tc3", "Rack"};
  device->SetHost2(&names);
  katesting::ModalHandlers modals;
  std::string shown;
  modals.on(IDD_TC_CONFIG, [&](HWND dialog) {
    // Read before the first edit, so it holds what the dialog proposed by itself.
    shown = katesting::ItemText(dialog, IDC_TC_DEVICE_NAME) + "|" + katesting::ItemText(dialog, IDC_TC_MIDI_DEVICE);
    katesting::SetItemText(dialog, IDC_TC_DEVICE_NAME, "");
    // The empty and the taken name must each leave the dialog open with one message; only the
    // third OK ends it.
    katesting::PressButton(dialog, IDOK);
    katesting::SetItemText(dialog, IDC_TC_DEVICE_NAME, "Rack");
    katesting::PressButton(dialog, IDOK);
    katesting::SetItemText(dialog, IDC_TC_DEVICE_NAME, "Side");
    katesting::SetItemText(dialog, IDC_TC_MIDI_DEVICE, "12");
    katesting::PressButton(dialog, IDOK);
  });
  // The buffer goes both ways: "MIDI 3" fills the dialog's number field, and the accepted number
  // 12 comes back as "MIDI 12".
  char config[16] = "MIDI 3";
  WORD count = 0;
  MinorDevice* entries = nullptr;
  ASSERT_EQ(device->Configure(config, sizeof config, &count, &entries, 2, 0, nullptr), S_OK);
  EXPECT_EQ(shown, "tc4|3");
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Please enter a device name.",
                                                     "That device name is being used by another device."}));
  EXPECT_STREQ(config, "MIDI 12");
  EXPECT_EQ(device->MidiDevice(), 0);  // until the host connects with the new text
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(entries[0].id, 255);
  EXPECT_EQ(entries[0].flags, 1);
  EXPECT_STREQ(entries[0].name, "Side");
  // A text that is not a MIDI port makes Configure fail.
  std::strcpy(config, "COM 1");
  EXPECT_EQ(device->Configure(config, sizeof config, &count, &entries, 2, 0, nullptr), -1);
}

}  // namespace
