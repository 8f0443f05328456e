// The RPE 228's EQ panel in its EQ window, its program, file and
// configuration dialogs, headless, against the simulated unit.
#include <gtest/gtest.h>

#include <eqp_file_io.h>
#include <katesting/dialog_driver.h>
#include <rpe_file.h>
#include <win32/controls.h>

#include <cstdio>
#include <unistd.h>

#include "dialog_templates.h"
#include "rpe_rig.h"

using namespace rpe;

namespace {

// Set while the globals are initialised, before main runs the tests, so the display choice stands
// before a window is opened.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// Gives each test a fresh rig, with the device and the simulated unit in reach. The tests work the
// controls and then look at the unit's program, so a pass covers the way from control to line and
// back.
class RpeDialogs : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(kHeadless); }
  // Uses EXPECT because ASSERT needs a function returning void. A failure therefore runs on to the
  // return, and the caller has to check the handle.
  HWND OpenWindow() {
    EXPECT_TRUE(rig.OpenAndRead());
    EXPECT_EQ(device.CreatePanel(nullptr), S_OK);
    EXPECT_EQ(device.ShowPanel(1), S_OK);
    return device.EqWindow().m_hWnd;
  }
  // Moves the focus to another control after typing, since a field's text is applied on leaving
  // it. Without that step the unit would keep its old value.
  static void TypeAndLeave(HWND w, int id, const std::string& text) {
    katesting::SetItemText(w, id, text);  // takes the focus first
    SetFocus(GetDlgItem(w, ID_RPE_SHOW_INVERTED));
  }
  static bool Enabled(HWND w, int id) { return IsWindowEnabled(GetDlgItem(w, id)) != 0; }

  // Must stay the first member: the two references below are bound to its parts, and members are
  // initialised in the order of their declaration.
  RpeRig rig;
  CMyeq& device = *rig.device;
  kaunits::RaneUnit& unit = rig.unit;
};

TEST_F(RpeDialogs, PanelShowsTheSelectionAndItsControlsReachTheUnit) {
  // Set before the window opens, because opening reads the unit's program. Gains are kept in half
  // dB, so index 3 shows as 1.5 further down.
  SetSigned(unit.Working(0), 4, 3);
  HWND w = OpenWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(katesting::WindowText(w), "Rane RPE");
  EXPECT_EQ(katesting::ItemText(w, IDC_RPE_STATUS), "No Filter Selected");
  EXPECT_EQ(katesting::ItemText(w, IDC_RPE_ADDRESS_TEXT), "Address 7, Ch 1");
  // Flat acts on the selected filter, so it is off while there is none.
  EXPECT_FALSE(Enabled(w, ID_RPE_FLAT));

  // A band: its gain can be typed and stepped, not its frequency.
  device.SelectFilter(4);
  EXPECT_EQ(katesting::ItemText(w, IDC_RPE_STATUS), "Filter 5");
  EXPECT_EQ(katesting::ItemText(w, IDC_RPE_FREQ), "80.00");
  EXPECT_EQ(katesting::ItemText(w, IDC_RPE_BANDWIDTH), "0.33");
  EXPECT_EQ(katesting::ItemText(w, IDC_RPE_GAIN), "1.5");
  EXPECT_FALSE(Enabled(w, IDC_RPE_FREQ));
  EXPECT_FALSE(Enabled(w, IDC_RPE_FREQ_SPIN));
  EXPECT_TRUE(Enabled(w, IDC_RPE_GAIN));
  EXPECT_TRUE(Enabled(w, IDC_RPE_GAIN_SPIN));
  // -4 dB is index -8.
  TypeAndLeave(w, IDC_RPE_GAIN, "-4");
  EXPECT_EQ(SignedAt(unit.Working(0), 4), -8);
  // An up-down control reports its up arrow as a negative delta, so -1 raises the gain by one
  // step, from -8 to -7.
  katesting::StepUpDown(w, IDC_RPE_GAIN_SPIN, -1);
  EXPECT_EQ(SignedAt(unit.Working(0), 4), -7);
  TypeAndLeave(w, IDC_RPE_GAIN, "n");  // the lowest step
  EXPECT_EQ(SignedAt(unit.Working(0), 4), -20);
  // Text that gives no gain keeps the present one, here still -20 from the step before.
  TypeAndLeave(w, IDC_RPE_GAIN, "abc");
  EXPECT_EQ(SignedAt(unit.Working(0), 4), -20);
  katesting::PressButton(w, ID_RPE_FLAT);
  EXPECT_EQ(unit.Working(0)[4], 0);

  // Low Cut on starts at 20 Hz, and again after any other setting.
  katesting::PressButton(w, IDC_RPE_LOW_CUT);
  EXPECT_EQ(unit.Working(0)[kLowCut], 2);
  EXPECT_EQ(IsDlgButtonChecked(w, IDC_RPE_LOW_CUT), BST_CHECKED);
  // From here the enabling is the reverse of a band's: the frequency is open and the gain closed.
  device.SelectFilter(28);
  EXPECT_EQ(katesting::ItemText(w, IDC_RPE_STATUS), "Low Cut");
  EXPECT_EQ(katesting::ItemText(w, IDC_RPE_BANDWIDTH), "Rolloff");
  EXPECT_TRUE(Enabled(w, IDC_RPE_FREQ));
  EXPECT_TRUE(Enabled(w, IDC_RPE_FREQ_SPIN));
  EXPECT_FALSE(Enabled(w, IDC_RPE_GAIN));
  // 100 Hz is index 10 of the low cut, and the step up after it gives 11: this index rises with
  // the frequency.
  TypeAndLeave(w, IDC_RPE_FREQ, "100");
  EXPECT_EQ(unit.Working(0)[kLowCut], 10);
  katesting::StepUpDown(w, IDC_RPE_FREQ_SPIN, -1);
  EXPECT_EQ(unit.Working(0)[kLowCut], 11);
  // Switching the selected cut off also drops the selection, which the status text shows.
  katesting::PressButton(w, IDC_RPE_LOW_CUT);
  EXPECT_EQ(unit.Working(0)[kLowCut], 0);
  EXPECT_EQ(katesting::ItemText(w, IDC_RPE_STATUS), "No Filter Selected");
  katesting::PressButton(w, IDC_RPE_LOW_CUT);
  EXPECT_EQ(unit.Working(0)[kLowCut], 2);
  // The high cut starts at index 1, not 2 as the low cut does.
  katesting::PressButton(w, IDC_RPE_HIGH_CUT);
  EXPECT_EQ(unit.Working(0)[kHighCut], 1);

  // Levels: typed ("m" the lowest) and stepped; bypass and mute.
  TypeAndLeave(w, IDC_RPE_IN, "m");
  EXPECT_EQ(SignedAt(unit.Working(0), kInputLevel), -12);
  EXPECT_EQ(katesting::ItemText(w, IDC_RPE_IN), "-12.0");
  // Rounded to the nearest whole dB, so 4.4 becomes 4.
  TypeAndLeave(w, IDC_RPE_OUT, "4.4");
  EXPECT_EQ(SignedAt(unit.Working(0), kOutputLevel), 4);
  // The positive delta is the down arrow: 4 goes to 3.
  katesting::StepUpDown(w, IDC_RPE_OUT_SPIN, 1);
  EXPECT_EQ(SignedAt(unit.Working(0), kOutputLevel), 3);
  EXPECT_EQ(katesting::ItemText(w, IDC_RPE_OUT), "3.0");
  katesting::PressButton(w, IDC_RPE_BYPASS);
  EXPECT_EQ(unit.Working(0)[kBypass], 1);
  katesting::PressButton(w, IDC_RPE_MUTE);
  EXPECT_EQ(unit.Working(0)[kMute], 1);
  EXPECT_EQ(IsDlgButtonChecked(w, IDC_RPE_MUTE), BST_CHECKED);

  // The whole default program is compared, so the cuts, levels, bypass and mute set above must be
  // reset along with the bands.
  katesting::PressButton(w, ID_RPE_ALL_FLAT);
  EXPECT_EQ(unit.Working(0), DefaultImage());
  // No selection is -1, seen here as an unsigned number.
  EXPECT_EQ(rig.host.selectedFilter, 0xFFFFFFFFu);
  katesting::PressButton(w, IDC_RPE_CONFIG);
  EXPECT_EQ(rig.host.configureRequests, 1);
}

TEST_F(RpeDialogs, ProgramNumbersOutsideOneToSixteenAreRefused) {
  ASSERT_TRUE(rig.OpenAndRead());
  SetSigned(unit.Memory(0, 12), 0, 4);
  katesting::ModalHandlers modals;
  // Registered before DoRecallDialog, which is modal: the handler plays the user while that call
  // waits.
  modals.on(IDD_RPE_RECALL, [&](HWND dialog) {
    EXPECT_EQ(katesting::WindowText(dialog), "Rane RPE Recall Program");
    EXPECT_EQ(katesting::ItemText(dialog, IDC_RPE_PROGRAM), "1");
    // A refused number leaves the dialog open, so one handler can try both limits and then a valid
    // number. Each refusal adds one message to the two expected below.
    for (const char* refused : {"0", "17"}) {
      katesting::SetItemText(dialog, IDC_RPE_PROGRAM, refused);
      katesting::PressButton(dialog, IDC_RPE_RECALL_DEVICE);
    }
    katesting::SetItemText(dialog, IDC_RPE_PROGRAM, "12");
    katesting::PressButton(dialog, IDC_RPE_RECALL_DEVICE);
  });
  device.DoRecallDialog();
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"Please enter a number from 1 to 16.",
                                                         "Please enter a number from 1 to 16."}));
  EXPECT_EQ(rig.host.busy, 0);
  // Index 4 is what was put into memory 12, so the recall reached the device's own program too.
  EXPECT_EQ(SignedAt(device.Image(), 0), 4);

  // 2 dB is index 4. Changing band 1 makes the stored program differ from the recalled one.
  device.SetGain(1, 2.0f);
  modals.on(IDD_RPE_STORE, [&](HWND dialog) {
    EXPECT_EQ(katesting::WindowText(dialog), "Rane RPE Store Program");
    // The number recalled last is offered again; the first dialog offered 1.
    EXPECT_EQ(katesting::ItemText(dialog, IDC_RPE_PROGRAM), "12");
    katesting::SetItemText(dialog, IDC_RPE_PROGRAM, "2");
    katesting::PressButton(dialog, IDC_RPE_STORE_DEVICE);
  });
  device.DoStoreDialog();
  EXPECT_EQ(SignedAt(unit.Memory(0, 2), 1), 4);
}

TEST_F(RpeDialogs, FilesAreStoredAndRecalledThroughTheFileDialogs) {
  char pattern[] = "/tmp/rpe_dialogs_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  ASSERT_TRUE(rig.OpenAndRead());
  device.SetGain(27, -3.0f);
  katesting::ModalHandlers modals;
  modals.on(IDD_RPE_STORE, [](HWND dialog) { katesting::PressButton(dialog, IDC_RPE_STORE_DISK); });
  // Answers a dialog without a handler of its own, here the file dialog. The program name sits in
  // a child window made from the added template, the path in the dialog's own edit field.
  modals.otherwise([&](HWND dialog) {
    HWND child = katesting::FileDialogTemplateChild(dialog, 1260);
    ASSERT_NE(child, nullptr);
    katesting::SetItemText(child, 1260, "Main hang");
    katesting::SetItemText(dialog, edt1, folder + "/main.eqp");
    katesting::PressButton(dialog, IDOK);
  });
  device.DoStoreDialog();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plugin::ReadEqpFile(folder + "/main.eqp", 1000, &bytes));
  EXPECT_EQ(bytes, EncodeProgramFile(device.Image(), "Main hang"));

  // Clears the gain of band 27, so the -6 found at the end can come from the file alone.
  device.FlattenAll();
  std::string preview;
  modals.on(IDD_RPE_RECALL, [](HWND dialog) { katesting::PressButton(dialog, IDC_RPE_RECALL_DISK); });
  modals.otherwise([&](HWND dialog) {
    HWND list = GetDlgItem(dialog, lst1);
    LRESULT i = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("main.eqp"));
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    // LB_SETCURSEL does not notify the parent, so the test sends the selection change itself. The
    // preview is filled in response to it.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    HWND child = katesting::FileDialogTemplateChild(dialog, 1010);
    // Copied out now because the controls are gone once the dialog closes.
    if (child) preview = katesting::ItemText(child, 1010);
    katesting::PressButton(dialog, IDOK);
  });
  device.DoRecallDialog();
  EXPECT_EQ(preview, "Rane RPE <Main hang>");
  // -3 dB is index -6, read from the unit to show that the recalled file was sent on.
  EXPECT_EQ(SignedAt(unit.Working(0), 27), -6);
  char name[32];
  WORD modified = 1;
  device.GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Main hang");
  EXPECT_EQ(modified, 0);
  // The file goes first, since rmdir removes empty folders only.
  std::remove((folder + "/main.eqp").c_str());
  rmdir(folder.c_str());
}

TEST_F(RpeDialogs, ConfigurationNamesANewDeviceAndWritesPortAndAddress) {
  FakeEqHost2 names;
  // With rpe3 and rpe4 taken the dialog is expected to propose rpe5. "Rack" is there for the
  // refusal below.
  names.taken = {"rpe3", "rpe4", "Rack"};
  device.SetHost2(&names);
  katesting::ModalHandlers modals;
  std::string shown;
  modals.on(IDD_RPE_CONFIG, [&](HWND dialog) {
    EXPECT_EQ(katesting::WindowText(dialog), "Rane RPE Configuration");
    shown = katesting::ItemText(dialog, IDC_RPE_DEVICE_NAME) + "|" + katesting::ItemText(dialog, IDC_RPE_ADDRESS) +
            "|" + katesting::ItemText(dialog, IDC_RPE_CH1_NAME) + "|" + katesting::ItemText(dialog, IDC_RPE_CH2_NAME);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RPE_COM3), BST_CHECKED);
    // The first two OKs are refused and leave the dialog open, so each mistake is corrected in
    // turn: a name in use, then two channels both called "Ch 1". The third OK closes it.
    katesting::SetItemText(dialog, IDC_RPE_DEVICE_NAME, "Rack");
    katesting::PressButton(dialog, IDOK);
    katesting::SetItemText(dialog, IDC_RPE_DEVICE_NAME, "Side");
    katesting::SetItemText(dialog, IDC_RPE_CH2_NAME, "Ch 1");
    katesting::PressButton(dialog, IDOK);
    katesting::SetItemText(dialog, IDC_RPE_CH2_NAME, "Right");
    katesting::ClickButton(dialog, IDC_RPE_COM2);
    katesting::SetItemText(dialog, IDC_RPE_ADDRESS, "9");
    katesting::PressButton(dialog, IDOK);
  });
  // Serves both ways: it brings the present port and address in and takes the chosen ones back.
  char config[32] = "COM 3, Addr 4";
  WORD count = 0;
  MinorDevice* entries = nullptr;
  ASSERT_EQ(device.Configure(config, sizeof config, &count, &entries, 3, 0, nullptr), S_OK);
  EXPECT_EQ(shown, "rpe5|4|Ch 1|Ch 2");
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"The name \"Rack\" is in use by another device.",
                                                         "All channel names must be unique."}));
  EXPECT_STREQ(config, "COM 2, Addr 9");
  EXPECT_EQ(device.Address(), 1);  // until the host connects with the new text
  // One entry for the device as a whole, with id 255, and one for each channel, with ids 0 and 1.
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(entries[0].id, 255);
  EXPECT_STREQ(entries[0].name, "Side");
  EXPECT_EQ(entries[1].id, 0);
  EXPECT_STREQ(entries[1].name, "Ch 1");
  EXPECT_EQ(entries[2].id, 1);
  EXPECT_STREQ(entries[2].name, "Right");
  // A port text of another kind than COM makes Configure fail.
  std::snprintf(config, sizeof config, "MIDI 1");
  EXPECT_EQ(device.Configure(config, sizeof config, &count, &entries, 3, 0, nullptr), -1);
}

}  // namespace
