// The dbx dialogs of one build, run headless from the plug-in's resources
// against the simulated unit: configuration, program memories with the note
// that offers to store first, and About.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <algorithm>
#include <cstring>

#include "DbxConfigDlg.h"
#include "dbx_dialog_ids.h"
#include "dbx_rig.h"

namespace {

// The initializer runs before main, so the display setting is in place before a test creates its
// first window. setenv returns 0 on success, and SetUp checks the outcome.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
const bool k480 = dbx::kBuild.traits.is480;
const int kInputs = dbx::kBuild.traits.inputs;
// The 480 build runs as unit 0, the ID its dialog writes as "Mst"; the 240 build runs as unit 1,
// the lowest ID its dialog accepts.
const int kUnit = k480 ? 0 : 1;

// Builds an expected frame. Its one use compares through Payload, which drops the address and
// sequence bytes and the check byte, so only length, message ID and data have to match.
std::vector<uint8_t> Frame(uint8_t sequence, uint16_t id, std::vector<uint8_t> payload) {
  return dbx::BuildFrame(1, k480 ? 0 : 0xF7, sequence, {id, std::move(payload)});
}

// Gives each test a device that is already online with its program read. A modal dialog blocks the
// call that opens it, so tests register a handler by dialog ID first; the handler copies what it
// sees into locals, presses the closing button, and the expectations run after the call returns.
class DbxDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    // A fatal failure here keeps the test body from running, so no test works on a device that
    // never came online.
    ASSERT_TRUE(rig.OpenAndRead());
    // Forgets the opening traffic, so that "nothing received" and "first frame received" refer to
    // what the test itself caused.
    rig.unit.ClearReceived();
  }
  // An up-down step as the control reports it (a negative delta is the up arrow).
  static void Spin(HWND dialog, int delta) {
    NMUPDOWN change{};
    change.hdr.hwndFrom = GetDlgItem(dialog, IDC_DBX_MEM_SPIN);
    change.hdr.idFrom = IDC_DBX_MEM_SPIN;
    change.hdr.code = UDN_DELTAPOS;
    change.iDelta = delta;
    // SendMessageA returns only after the dialog has handled the notification, so passing the
    // address of a local is sound and the fields can be read straight afterwards.
    SendMessageA(dialog, WM_NOTIFY, IDC_DBX_MEM_SPIN, reinterpret_cast<LPARAM>(&change));
  }
  // Number and name in one string, such as "U2|P2", so a single comparison catches a number that
  // moved without its name.
  static std::string Shown(HWND dialog) {
    return katesting::ItemText(dialog, IDC_DBX_MEM_NUMBER) + "|" + katesting::ItemText(dialog, IDC_DBX_MEM_NAME);
  }
  // The unit's programs: user programs first, then factory programs.
  void Programs(int users, int factory) {
    rig.unit.Names().clear();
    // Names run on across both groups: with 5 user and 20 factory programs, P1 to P5 are the user
    // programs and P6 to P25 the factory ones.
    for (int i = 0; i < users + factory; ++i) rig.unit.Names().push_back("P" + std::to_string(i + 1));
    rig.unit.SetOverwritable(users);
    // Has to be set before ReadAgain, which waits for exactly this many name requests.
    m_programs = users + factory;
    rig.device->SendIdRequest();
    ReadAgain();
  }
  // Runs until the program and every name have been read again (the last
  // name is asked for only once the read's count came back), then forgets
  // what the unit received.
  void ReadAgain() {
    // Requests left from an earlier read would be counted too, and the exact match below could
    // then be passed over or met too early.
    rig.unit.ClearReceived();
    ASSERT_TRUE(rig.RunUntil([&] {
      const std::vector<int> ids = rig.unit.ReceivedIds();
      // Message 86 asks for one name. The empty queue is needed as well: the last request can have
      // reached the unit while its command still waits for the answer.
      return std::count(ids.begin(), ids.end(), 86) == m_programs && rig.device->Commands().empty();
    }));
    rig.unit.ClearReceived();
  }
  // Payload bytes of a received frame (its header and check byte off).
  static std::vector<uint8_t> Payload(const std::vector<uint8_t>& frame) {
    // Drops two address bytes and the sequence number in front. What remains starts with the count
    // of bytes after it, then the message ID with its low byte first, then the data from index 3:
    // 6, 148, 0 opens a message 148 with four data bytes.
    return std::vector<uint8_t>(frame.begin() + 3, frame.end() - 1);
  }

  DbxRig rig{kUnit};
  // Signed, like the result of std::count it is compared with. Zero until Programs has run, so
  // ReadAgain is of use only after that.
  long m_programs = 0;
};

TEST_F(DbxDialogs, ConfigurationFillsDefaultsLabelsRoutingAndRefusesBadNames) {
  katesting::ModalHandlers modals;
  std::string caption, deviceName, unitField, firstOutputLabel, firstInputLabel, systemControlShown;
  std::vector<std::string> names;
  std::vector<bool> rows;
  std::vector<LONG> sizes;
  modals.on(IDD_DBX_CONFIG, [&](HWND dialog) {
    char text[128] = "";
    ::GetWindowTextA(dialog, text, sizeof text);
    caption = text;
    deviceName = katesting::ItemText(dialog, IDC_DBX_DEVICE_NAME);
    unitField = katesting::ItemText(dialog, IDC_DBX_UNIT_ID);
    firstInputLabel = katesting::ItemText(dialog, IDC_DBX_SHOW_INPUT);
    firstOutputLabel = katesting::ItemText(dialog, IDC_DBX_SHOW_OUTPUT);
    systemControlShown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_DBX_SYSTEM_CONTROL)) ? "shown" : "hidden";
    // The build's rows and no others, in a dialog of the build's height.
    for (int c = 0; c < 4; ++c) rows.push_back(::GetDlgItem(dialog, IDC_DBX_SHOW_INPUT + c) != nullptr);
    for (int c = 0; c < 8; ++c) rows.push_back(::GetDlgItem(dialog, IDC_DBX_NAME_OUTPUT + c) != nullptr);
    // The size is given in dialog units and converted with the dialog's own font, so the
    // comparison with the client area holds whatever pixel size that font gives.
    RECT units{0, 0, 230, k480 ? 302 : 212}, client{};
    ::MapDialogRect(dialog, &units);
    ::GetClientRect(dialog, &client);
    sizes = {units.right, units.bottom, client.right, client.bottom};
    for (int c = 0; c < kInputs; ++c) names.push_back(katesting::ItemText(dialog, IDC_DBX_NAME_INPUT + c));
    names.push_back(katesting::ItemText(dialog, IDC_DBX_NAME_OUTPUT));
    // Refusals, in the order they are checked; the dialog stays open.
    katesting::SetItemText(dialog, IDC_DBX_DEVICE_NAME, "");
    // The first of four presses of OK. Three are refused, for the empty device name, an empty
    // channel name and a duplicate one, and each leaves one message; the fourth is accepted.
    katesting::PressButton(dialog, IDOK);
    katesting::SetItemText(dialog, IDC_DBX_DEVICE_NAME, "Stage");
    katesting::SetItemText(dialog, IDC_DBX_NAME_OUTPUT + 1, "");
    katesting::PressButton(dialog, IDOK);
    // Collides with the default name of the first output, which is still in its field.
    katesting::SetItemText(dialog, IDC_DBX_NAME_OUTPUT + 1, "Output 1");
    katesting::PressButton(dialog, IDOK);
    katesting::SetItemText(dialog, IDC_DBX_NAME_OUTPUT + 1, "Sub");
    // Only the inputs shown is enough.
    for (int k = 0; k < dbx::kBuild.traits.outputs; ++k)
      ::SendDlgItemMessageA(dialog, IDC_DBX_SHOW_OUTPUT + k, BM_SETCHECK, BST_UNCHECKED, 0);
    katesting::PressButton(dialog, IDC_DBX_COM1 + 1);
    // Text that needs interpreting: "mst" gives ID 0 on the 480, while "0" is raised to 1 on the
    // 240.
    katesting::SetItemText(dialog, IDC_DBX_UNIT_ID, k480 ? "mst" : "0");
    katesting::PressButton(dialog, IDOK);
  });
  // Read and written by Configure: the dialog starts from ID 1 here, and the accepted choice comes
  // back in the same buffer.
  char config[64] = "COM 3, ID 1";
  WORD count = 0;
  MinorDevice* entries = nullptr;
  // No stored entries are passed in, so the dialog has to show default names.
  ASSERT_EQ(rig.device->Configure(config, sizeof config, &count, &entries, 3, 0, nullptr), S_OK);
  EXPECT_EQ(caption, std::string(dbx::kBuild.names.longName) + " Configuration");
  EXPECT_EQ(deviceName, k480 ? "eqlink01 4803" : "eqlink023");
  EXPECT_EQ(unitField, "1");
  EXPECT_EQ(systemControlShown, "hidden");
  std::vector<bool> expectedRows;
  // Rows past the build's channel count must not exist: with two inputs the first four flags are
  // true, true, false, false.
  for (int c = 0; c < 4; ++c) expectedRows.push_back(c < kInputs);
  for (int c = 0; c < 8; ++c) expectedRows.push_back(c < dbx::kBuild.traits.outputs);
  EXPECT_EQ(rows, expectedRows);
  ASSERT_EQ(sizes.size(), 4u);
  EXPECT_EQ(sizes[2], sizes[0]);
  EXPECT_EQ(sizes[3], sizes[1]);
  // The unit routes logical output 1 to its first physical output.
  EXPECT_EQ(firstOutputLabel, "Physical Output 1   Logical Out:1");
  EXPECT_EQ(firstInputLabel, k480 ? rig.device->Model().Input(0).source == 0 ? "Physical Sum          Logical In:1"
                                                                               : "Physical Input 1      Logical In:1"
                                  : "Input 1 (Sum)");
  EXPECT_EQ(names.front(), "Input 1");
  EXPECT_EQ(names.back(), "Output 1");
  EXPECT_EQ(rig.host.messages,
            (std::vector<std::string>{
                "Please specify a primary device name.  This name will be used to identify the device in the "
                "\"External Device Information\" dialog.  You may choose not to display this name in the external "
                "device drop-down list",
                "All selected logical devices must have names.", "All channel names must be unique."}));
  EXPECT_STREQ(config, k480 ? "COM 2, ID 0" : "COM 2, ID 1");
  // One entry for the device as a whole and one per channel, including the outputs that were
  // unticked.
  ASSERT_EQ(count, 1 + kInputs + dbx::kBuild.traits.outputs);
  EXPECT_EQ(entries[0].id, kMinorDeviceWhole);
  EXPECT_STREQ(entries[0].name, "Stage");
  EXPECT_EQ(entries[1].flags, kMinorDeviceActive);
  // Entry 0 is the whole device, so a channel's entry index is its ID plus one. The second output
  // has ID kInputs + 1 and therefore stands at kInputs + 2.
  EXPECT_EQ(entries[kInputs + 2].id, kInputs + 1);
  EXPECT_STREQ(entries[kInputs + 2].name, "Sub");
  // Unticking an output clears its active flag but keeps its entry and its new name.
  EXPECT_EQ(entries[kInputs + 2].flags, 0);
  // The device's own port stays until the host connects with the new text.
  EXPECT_EQ(rig.device->UnitId(), kUnit);
  // The program is read again.
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.unit.ReceivedIds().empty(); }));
  EXPECT_EQ(rig.unit.ReceivedIds()[0], 80);
  EXPECT_EQ(Payload(rig.unit.Received()[0]), Payload(Frame(1, 80, {})));
}

TEST_F(DbxDialogs, UnitIdTextsAndCancel) {
  EXPECT_EQ(std::string(dbx::CConfigDlg::UnitIdText(true, 0)), "Mst");
  EXPECT_EQ(std::string(dbx::CConfigDlg::UnitIdText(false, 5)), "5");
  const struct {
    bool is480;
    const char* text;
    int id;
  } cases[] = {{true, "MST", 0}, {true, "12", 12}, {true, "150", 99}, {true, "x", 0}, {true, "-3", 0},
               {false, "0", 1},  {false, "abc", 1}, {false, "42", 42}, {false, "100", 99}};
  // Numbers above 99 become 99, and text without a usable number falls to the build's lowest ID:
  // "150" gives 99, while "x" gives 0 on the 480 and "abc" gives 1 on the 240.
  for (const auto& c : cases) EXPECT_EQ(dbx::CConfigDlg::UnitIdOf(c.is480, c.text), c.id) << c.text;
  EXPECT_EQ(std::string(dbx::CConfigDlg::OutputLabel(1, 3, 8)), "Physical Output 3   Logical Out:1");
  // A physical channel of -1 means the routing is not known and is shown as a question mark.
  EXPECT_EQ(std::string(dbx::CConfigDlg::OutputLabel(2, -1, 4)), "Physical Output ?   Logical Out:2");
  EXPECT_EQ(std::string(dbx::CConfigDlg::InputLabel(3, 2)), "Physical Input 2      Logical In:3");
  EXPECT_EQ(std::string(dbx::CConfigDlg::InputLabel(1, -1)), "Physical Input ?      Logical In:1");

  // Cancel keeps the stored names and hands nothing back.
  katesting::ModalHandlers modals;
  std::string shownName;
  modals.on(IDD_DBX_CONFIG, [&](HWND dialog) {
    shownName = katesting::ItemText(dialog, IDC_DBX_NAME_OUTPUT);
    katesting::PressButton(dialog, IDCANCEL);
  });
  MinorDevice stored[2] = {};
  stored[0].id = kMinorDeviceWhole;
  std::strcpy(stored[0].name, "Rack");
  // Channel IDs count from 0 with the inputs first, so this is the first output, whose name field
  // the handler reads.
  stored[1].id = static_cast<BYTE>(kInputs);
  stored[1].flags = kMinorDeviceActive;
  std::strcpy(stored[1].name, "Left");
  MinorDevice* entries = stored;
  WORD count = 2;
  char config[64] = "COM 1, ID 1";
  EXPECT_EQ(rig.device->Configure(config, sizeof config, &count, &entries, 0, 0, nullptr), -1);
  EXPECT_EQ(shownName, "Left");
  // Compares pointers: after Cancel the caller must still hold its own array, not a new list.
  EXPECT_EQ(entries, stored);
  EXPECT_TRUE(rig.unit.Received().empty());
}

TEST_F(DbxDialogs, RecallListsUserThenFactoryProgramsAndRecallsOnTheUnit) {
  Programs(5, 20);
  ASSERT_EQ(rig.device->Overwritable(), 5);
  ASSERT_EQ(rig.device->FurtherPrograms(), 20);
  // Memory indexes count from 0, so index 1 is the "U2" the dialog opens on.
  rig.device->RecallProgram(1);  // the last used memory
  ReadAgain();
  rig.host.messages.clear();
  katesting::ModalHandlers modals;
  std::vector<std::string> seen;
  std::vector<UINT> order;
  modals.on(IDD_DBX_NOTE, [&](HWND dialog) {
    order.push_back(IDD_DBX_NOTE);
    katesting::PressButton(dialog, IDC_DBX_NOTE_NO);
  });
  modals.on(IDD_DBX_RECALL, [&](HWND dialog) {
    order.push_back(IDD_DBX_RECALL);
    seen.push_back(Shown(dialog));
    // Three steps up lead from 2 to 5, the last user program. Two more reach 7, where the letter
    // changes to F but the numbering goes on.
    Spin(dialog, -1);
    Spin(dialog, -1);
    Spin(dialog, -1);
    seen.push_back(Shown(dialog));  // U4
    Spin(dialog, -1);
    Spin(dialog, -1);
    seen.push_back(Shown(dialog));  // F6
    for (int i = 0; i < 30; ++i) Spin(dialog, -1);
    seen.push_back(Shown(dialog));  // stops at F25
    // Steps beyond the end are not stored up: 22 steps down from 25 give exactly 3.
    for (int i = 0; i < 22; ++i) Spin(dialog, 1);
    seen.push_back(Shown(dialog));  // U3
    katesting::PressButton(dialog, IDC_DBX_RECALL_DEVICE);
  });
  rig.device->RunRecallSequence();
  EXPECT_EQ(order, (std::vector<UINT>{IDD_DBX_NOTE, IDD_DBX_RECALL}));
  EXPECT_EQ(seen, (std::vector<std::string>{"U2|P2", "U5|P5", "F7|P7", "F25|P25", "U3|P3"}));
  EXPECT_EQ(rig.device->CurrentProgramName(), "P3");
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.unit.ReceivedIds().empty(); }));
  EXPECT_EQ(rig.unit.ReceivedIds()[0], 90);
  EXPECT_EQ(Payload(rig.unit.Received()[0]).at(3), 2);  // memory index 2
  EXPECT_EQ(rig.host.busy, 0);
}

TEST_F(DbxDialogs, NoteAnswersStopStoreFirstOrRememberNotToAsk) {
  Programs(3, 0);
  katesting::ModalHandlers modals;
  std::vector<UINT> order;
  auto note = [&](int button, bool dontAsk) {
    // The button and the tick are captured by value because the handler runs later, when this
    // call's parameters are gone; the order list outlives it and is taken by reference.
    modals.on(IDD_DBX_NOTE, [&order, button, dontAsk](HWND dialog) {
      order.push_back(IDD_DBX_NOTE);
      if (dontAsk) ::SendDlgItemMessageA(dialog, IDC_DBX_NOTE_DONT_ASK, BM_SETCHECK, BST_CHECKED, 0);
      katesting::PressButton(dialog, button);
    });
  };
  std::string storeName;
  modals.on(IDD_DBX_STORE, [&](HWND dialog) {
    order.push_back(IDD_DBX_STORE);
    storeName = Shown(dialog);
    katesting::SetItemText(dialog, IDC_DBX_MEM_NAME, "Tuned");
    katesting::PressButton(dialog, IDC_DBX_STORE_DEVICE);
  });
  modals.on(IDD_DBX_RECALL, [&](HWND dialog) {
    order.push_back(IDD_DBX_RECALL);
    katesting::PressButton(dialog, IDCANCEL);
  });
  // Cancel (with the box ticked: not read) stops; Yes stores first.
  note(IDCANCEL, true);
  rig.device->RunRecallSequence();
  EXPECT_EQ(order, (std::vector<UINT>{IDD_DBX_NOTE}));
  EXPECT_FALSE(rig.device->DontAskBeforeLoading());
  order.clear();
  note(IDC_DBX_NOTE_YES, false);
  rig.device->RunRecallSequence();
  EXPECT_EQ(order, (std::vector<UINT>{IDD_DBX_NOTE, IDD_DBX_STORE, IDD_DBX_RECALL}));
  EXPECT_EQ(storeName, "U1|P1");  // the last used memory
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.unit.Received().empty(); }));
  // Message 88 stores a program: index 3 holds the memory index, 0 for U1, and the name makes up
  // the last five bytes.
  const std::vector<uint8_t> payload = Payload(rig.unit.Received()[0]);
  EXPECT_EQ(payload.at(1), 88);
  EXPECT_EQ(payload.at(3), 0);
  EXPECT_EQ(std::string(payload.end() - 5, payload.end()), "Tuned");
  // No with the box ticked: the next recall goes straight to the Recall dialog.
  order.clear();
  note(IDC_DBX_NOTE_NO, true);
  rig.device->RunRecallSequence();
  // The second run adds only the Recall dialog, so two runs leave three entries in the list.
  rig.device->RunRecallSequence();
  EXPECT_EQ(order, (std::vector<UINT>{IDD_DBX_NOTE, IDD_DBX_RECALL, IDD_DBX_RECALL}));
  EXPECT_TRUE(rig.device->DontAskBeforeLoading());
}

TEST_F(DbxDialogs, StoreOffersOneNewProgramAfterTheUserProgramsOnTheSmallUnit) {
  // The sixth name belongs to a factory program, yet Store must show "U6" with an empty name: the
  // place after the user programs is a new one, and P6 is not offered for overwriting.
  Programs(5, 2);
  rig.device->RecallProgram(4);
  ReadAgain();
  katesting::ModalHandlers modals;
  std::vector<std::string> seen;
  modals.on(IDD_DBX_STORE, [&](HWND dialog) {
    seen.push_back(Shown(dialog));  // U5
    Spin(dialog, -1);
    seen.push_back(Shown(dialog));  // U6, a new program
    Spin(dialog, -1);
    seen.push_back(Shown(dialog));  // no further
    // More steps than there are places, to reach the lower stop: U2 on the 480, U1 on the 240.
    for (int i = 0; i < 10; ++i) Spin(dialog, 1);
    seen.push_back(Shown(dialog));  // the lowest
    katesting::PressButton(dialog, IDCANCEL);
  });
  rig.device->RunStoreDialog();
  EXPECT_EQ(seen, (std::vector<std::string>{"U5|P5", "U6|", "U6|", k480 ? "U2|P2" : "U1|P1"}));
  EXPECT_TRUE(rig.unit.Received().empty());
}

TEST_F(DbxDialogs, AboutShowsTheVersionAndTheProcessor) {
  katesting::ModalHandlers modals;
  std::string caption, version, device;
  modals.on(IDD_DBX_ABOUT, [&](HWND dialog) {
    char text[128] = "";
    ::GetWindowTextA(dialog, text, sizeof text);
    caption = text;
    version = katesting::ItemText(dialog, IDC_DBX_ABOUT_VERSION);
    device = katesting::ItemText(dialog, IDC_DBX_ABOUT_DEVICE);
    // About returns only once the dialog is closed, so without this press the test would not get
    // past the call.
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_EQ(rig.device->About(), S_OK);
  EXPECT_EQ(caption, std::string("About VEL Tessra DLL For ") + dbx::kBuild.names.longName);
  EXPECT_EQ(version, k480 ? "DLL Version 4.0.7" : "DLL Version 4.0.1");
  EXPECT_EQ(device, dbx::kBuild.names.longName);
}

}  // namespace
