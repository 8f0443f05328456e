// The graphic equalizer's device object with a recording host whose MIDI
// leads to a simulated unit: selection and dumps, edits of one channel or
// both while linked, memories, EQ program files, the panel and the program
// dialogs, run headless from the plug-in's resources.
#include <gtest/gtest.h>

#include <eqp_file_io.h>
#include <eqp_header.h>
#include <katesting/dialog_driver.h>
#include <kaunits/kt_unit.h>
#include <win32/controls.h>


#include "CMyeq.h"
#include "testing/midi_eq_rig.h"
#include "kt_file.h"
#include "kt_tables.h"

namespace {

using namespace kt;
// Set during static initialization, before main runs, so the choice of display is in place before
// a test creates a window. The dialog tests assert that it succeeded.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// Fixture with the device object connected to a simulated unit. The helpers look at both ends: the
// messages the unit received, and the bytes in the device's own image.
class KtDevice : public MidiEqRig<CMyeq, kaunits::KtUnit> {
protected:
  void OpenAndRead(DWORD minor) { MidiEqRig::OpenAndRead("Addr 1", minor); }
  // Lists parameter changes as pairs of number and value, in the order received. A message with
  // two arguments is 7 + 2 + 1 = 10 bytes long, with the number at byte 7 and the value at byte 8.
  std::vector<std::pair<int, int>> Parameters() const {
    std::vector<std::pair<int, int>> list;
    for (const auto& m : unit.Received())
      if (m.size() == 10 && m[6] == kSetParameter) list.emplace_back(m[7], m[8]);
    return list;
  }
  // Byte 6 is the function of a message, so this gives the sequence of commands without their
  // arguments.
  std::vector<int> Functions() const {
    std::vector<int> list;
    for (const auto& m : unit.Received()) list.push_back(m[6]);
    return list;
  }
  uint8_t Byte(int channel, int offset) { return device->Image()[BlockOf(channel) + offset]; }
};

// Follows a connection from the first request through the initial dump, bad dumps and a later
// change, to the loss of the unit.
TEST_F(KtDevice, SelectionReadsTheUnitAndDumpsAreChecked) {
  unit.Settings()[BlockOf(1) + 7] = 33;  // channel B's 125 Hz fader at +4 dB
  ASSERT_EQ(device->Open("Addr 1", 1, nullptr), S_OK);
  ASSERT_EQ(device->RequestId(), S_OK);
  // These three go out before time is advanced; the unit counts as detected after the run that
  // follows.
  EXPECT_EQ(Functions(), (std::vector<int>{kCopyInhibit, kRenumber, kSelect}));
  Run(200);
  ASSERT_EQ(device->IsDetected(), S_OK);
  float gain = 0;
  // Channel B's handles start at 34, so this is its fader 7, the one preset above.
  ASSERT_EQ(device->GetGain(&gain, 34 + 7), S_OK);
  EXPECT_FLOAT_EQ(gain, 4.0f);
  EXPECT_FALSE(device->Modified());

  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  ASSERT_EQ(device->GetEdges(&handles, &count), S_OK);
  // The device was opened with minor 1, so the edges are channel B's: 34 + 30 and 34 + 31.
  EXPECT_EQ((std::vector<EqFilterHandle>(handles, handles + count)), (std::vector<EqFilterHandle>{64, 65}));
  DWORD type = 0;
  ASSERT_EQ(device->GetFilterType(&type, 64), S_OK);
  EXPECT_EQ(type, 0x110002u);
  ASSERT_EQ(device->GetFilters(&handles, &count), S_OK);
  // 30 faders and 2 notches; the edges are listed separately.
  ASSERT_EQ(count, 32u);
  EqFilterHandle next = 0;
  // Stepping on from the last sorted filter leads to the high-pass, and from the low-pass back to
  // the first filter, closing the circle.
  device->GetNextFilter(handles[31], &next);
  EXPECT_EQ(next, 64);
  device->GetNextFilter(65, &next);
  EXPECT_EQ(next, handles[0]);
  ASSERT_EQ(device->GetLinkedFilters(&handles, &count), S_OK);
  EXPECT_EQ(count, 0u);

  // A dump from another address (an echo), one too short and one with a value outside its table are dropped.
  Image changed = unit.Settings();
  // Index 40 is (40 - 1) * 0.5 - 12 = 7.5 dB, distinct from the 4 dB already held, so an accepted
  // dump shows.
  changed[BlockOf(1) + 7] = 40;
  std::vector<uint8_t> dump = EncodeDump(kReplyFullDump, changed);
  // A full dump needs 7 + 102 = 109 bytes before its end byte; 100 falls short.
  std::vector<uint8_t> echo = dump, shortDump(dump.begin(), dump.begin() + 100), wild = dump;
  // Genuine replies carry address 0.
  echo[4] = 1;
  // Index 0 is outside the low-pass table. The fault is in channel A, yet channel B's changed
  // fader must not be taken over either.
  wild[7 + kLowPass] = 0;
  for (const auto& message : {echo, shortDump, wild}) Hand(message);
  device->GetGain(&gain, 34 + 7);
  EXPECT_FLOAT_EQ(gain, 4.0f);
  Hand(dump);
  device->GetGain(&gain, 34 + 7);
  EXPECT_FLOAT_EQ(gain, 7.5f);
  // The first dump set the reference; this later one differs from it.
  EXPECT_TRUE(device->Modified());

  // Three polls without an answer lose the unit.
  unit.SetSilent(true);
  Run(3 * 4000 + 1000);
  EXPECT_EQ(device->IsDetected(), -1);
  EXPECT_EQ(device->IsProgramPending(), S_OK);
  // Once the unit is lost, an edit reports -1.
  EXPECT_EQ(device->SetGain(7, 1.0f), -1);
}

// With no unit found the settings are the user's: an edit stays and nothing is sent, also after polls;
// a memory of the unit is refused aloud; Store On Disk writes the settings and a file recalled fills
// them and is named. The unit found at last is read whole; lost again, what it was sent since its
// last dump goes back.
TEST_F(KtDevice, WithNoUnitFoundTheSettingsAreTheUsers) {
  unit.Settings()[20] = 41;  // channel A's 2.5 kHz fader at +8 dB
  unit.SetSilent(true);
  ASSERT_EQ(device->Open("Addr 1", 0, nullptr), S_OK);
  ASSERT_EQ(device->RequestId(), S_OK);
  // The -1 says that the unit was not reached, not that the edit was refused: the value is read
  // back as -4 dB after the polls.
  EXPECT_EQ(device->SetGain(20, -4.0f), -1);
  Run(3 * 4000 + 1000);
  float gain = 0;
  device->GetGain(&gain, 20);
  EXPECT_FLOAT_EQ(gain, -4.0f);

  EXPECT_EQ(device->RecallOnUnit(2), 0);
  EXPECT_EQ(device->StoreOnUnit(2), 0);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Memory 2 could not be recalled: the eqlink34 does not answer.",
                                                     "Memory 2 could not be stored: the eqlink34 does not answer."}));
  ASSERT_EQ(device->StoreToFile(Path("home.eqp"), "Home", kStoreBoth), 1);
  // Moves the fader away from the stored -4 dB, so that the recall has something to restore.
  device->SetGain(20, 2.0f);
  ASSERT_EQ(device->RecallFromFile(Path("home.eqp"), kStoreBoth), 1);
  device->GetGain(&gain, 20);
  EXPECT_FLOAT_EQ(gain, -4.0f);
  char name[32];
  WORD modified = 1;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Home");
  EXPECT_EQ(modified, 0);
  // The edits, the store and the recall must leave no trace on the wire; the connection attempts
  // are the allowed traffic.
  for (int function : Functions()) EXPECT_TRUE(function == kSelect || function == kRenumber || function == kCopyInhibit) << function;

  unit.SetSilent(false);
  Run(4000);
  ASSERT_EQ(device->IsDetected(), S_OK);
  device->GetGain(&gain, 20);
  // The unit's own +8 dB replaces the -4 dB from the file, but the program name remains.
  EXPECT_FLOAT_EQ(gain, 8.0f);
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Home");
  EXPECT_EQ(modified, 1);  // the unit holds other settings than the file's
  unit.SetSilent(true);
  // The silence has not been noticed yet, so the edit is still accepted as sent.
  EXPECT_EQ(device->SetGain(20, 0.0f), S_OK);
  Run(3 * 4000 + 1000);
  EXPECT_EQ(device->IsDetected(), -1);
  device->GetGain(&gain, 20);
  // The unanswered 0 dB is undone and the value from the last dump returns.
  EXPECT_FLOAT_EQ(gain, 8.0f);
}

// Checks which edits are carried over as a difference and which as the same value, and that
// unlinking ends it.
TEST_F(KtDevice, LinkedEditsCarryToTheOtherChannel) {
  // The link bit counts in channel B's status byte, where Linked reads it.
  unit.Settings()[BlockOf(1) + kStatus] |= kStatusLinked;
  unit.Settings()[BlockOf(0) + 4] = 31;  // A +3 dB, B 0 dB
  OpenAndRead(0);
  ASSERT_TRUE(device->Linked());

  // The other fader moves by the same amount instead of taking the same value: A goes from index
  // 31 to 35, so B goes from 25 to 29, keeping the 3 dB between them.
  ASSERT_EQ(device->SetGain(4, 5.0f), S_OK);
  EXPECT_EQ(Byte(0, 4), 35);
  EXPECT_EQ(Byte(1, 4), 29);  // +2 dB
  ASSERT_EQ(unit.Received().size(), 2u);
  EXPECT_EQ(unit.Received()[0][7], 0);
  EXPECT_EQ(unit.Received()[1][7], 38);
  EXPECT_EQ(unit.Settings()[BlockOf(1) + 4], 29);

  unit.ClearReceived();
  ASSERT_EQ(device->SetFreq(kHighPassHandle, 100.0f), S_OK);
  // 100 Hz is index 7 in the high-pass table. Channel B's parameter is 30 + 38 = 68, and it takes
  // the same index.
  EXPECT_EQ(Parameters(), (std::vector<std::pair<int, int>>{{30, 7}, {68, 7}}));
  unit.ClearReceived();
  ASSERT_EQ(device->StepFreq(kLowPassHandle, 1), S_OK);  // already at the top: stays, and is sent
  EXPECT_EQ(Byte(0, kLowPass), 1);
  // Direction 0 lowers the gain, which raises the depth index from 1 to 2, meaning -1 dB.
  ASSERT_EQ(device->StepGain(kNotch2Handle, 0), S_OK);
  EXPECT_EQ(Byte(0, kNotch2Depth), 2);
  EXPECT_EQ(Byte(1, kNotch2Depth), 2);
  // A notch step sends depth and frequency together, although the frequency stays at 112.
  EXPECT_EQ(Parameters(), (std::vector<std::pair<int, int>>{{31, 1}, {69, 1}, {34, 2}, {35, 112}, {72, 2}, {73, 112}}));

  // The edges have no gain to set or flatten, and a fader's frequency and bandwidth are fixed.
  EXPECT_EQ(device->SetGain(kHighPassHandle, 0.0f), -1);
  EXPECT_EQ(device->SetFreq(3, 100.0f), -1);
  EXPECT_EQ(device->SetBandwidth(3, 1.0f), -1);
  EXPECT_EQ(device->FlattenFilter(kLowPassHandle), -1);

  unit.ClearReceived();
  device->SetQ360(true);
  EXPECT_EQ(Byte(0, kStatus) & kStatusQ360, kStatusQ360);
  // The Q bit reaches channel B without disturbing its link bit.
  EXPECT_EQ(Byte(1, kStatus) & (kStatusQ360 | kStatusLinked), kStatusQ360 | kStatusLinked);
  device->ToggleBypass();
  // Both bypass bits are set while linked. After unlinking, the next toggle changes channel A's
  // bit alone, taking 3 to 2.
  EXPECT_EQ(unit.Settings()[kBypass], 3);
  device->ToggleLink();
  EXPECT_FALSE(device->Linked());
  device->ToggleBypass();
  EXPECT_EQ(unit.Settings()[kBypass], 2);
}

// Takes one edited fader through a unit memory, a single-channel file and a dual-channel file, and
// checks which combinations are refused.
TEST_F(KtDevice, MemoriesAndProgramFilesMoveChannelBlocks) {
  OpenAndRead(0);
  // +6 dB is index 37, the value looked for in the later checks.
  device->SetGain(0, 6.0f);
  unit.ClearReceived();
  ASSERT_EQ(device->StoreUnitMemory(10), 1);
  EXPECT_EQ(unit.MemoryName(10), "MEMORY10");
  // Storing is followed by a recall, whose dump brings back the settings now held in the memory.
  EXPECT_EQ(Functions(), (std::vector<int>{kSaveMemory, kRecallMemory}));
  Run(100);
  EXPECT_FALSE(device->Modified());  // the memory dump became the snapshot
  // The memories end at 66.
  EXPECT_EQ(device->RecallUnitMemory(67), 0);

  ASSERT_EQ(device->StoreToFile(Path("a.eqp"), "Speech", kStoreA), 1);
  EXPECT_EQ(device->CurrentProgramName(), "Speech");
  ASSERT_EQ(device->StoreToFile(Path("both.eqp"), "", kStoreBoth), 1);
  const auto preview = device->FileDialogs().preview;
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview(Path("a.eqp").c_str()), "eqlink34, Single Channel, <Speech>");
  // Puts the faders back to index 25, so a 37 seen afterwards must come from the file.
  device->FlattenAll();
  // A single-channel file is not tied to the channel it was stored from: this one was stored from
  // A.
  ASSERT_EQ(device->RecallFromFile(Path("a.eqp"), kStoreB), 1);
  EXPECT_EQ(Byte(1, 0), 37);  // channel A's +6 dB now on channel B
  EXPECT_EQ(Byte(0, 0), 25);
  EXPECT_EQ(unit.Settings()[BlockOf(1)], 37);
  EXPECT_FALSE(device->Linked());  // the copied status has no link bit

  host.messages.clear();
  // A dual-channel file cannot be loaded into one channel; the reverse choice of a single channel
  // for a single file was accepted above.
  EXPECT_EQ(device->RecallFromFile(Path("both.eqp"), kStoreA), 0);
  std::vector<uint8_t> foreign(kFileSize, 0);
  // The buffer has the full file size, so the device name in the header is what sets it apart.
  plugin::WriteEqpHeader(foreign.data(), "Varicurve", "");
  ASSERT_TRUE(plugin::WriteEqpFile(Path("vc.eqp"), foreign));
  EXPECT_EQ(device->RecallFromFile(Path("vc.eqp"), kStoreBoth), 0);
  EXPECT_EQ(host.messages,
            (std::vector<std::string>{"\"" + Path("both.eqp") +
                                          "\" is a dual channel file.\n\nIf you wish to load into a single channel, "
                                          "you must use a single channel file.",
                                      "\"" + Path("vc.eqp") + "\" is not a eqlink34 file."}));
  ASSERT_EQ(device->RecallFromFile(Path("both.eqp"), kStoreBoth), 1);
  EXPECT_EQ(Byte(0, 0), 37);
}

// Adds an open panel to the device fixture and works it through its window, as a user would.
class KtPanel : public KtDevice {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    OpenAndRead(0);
    ASSERT_EQ(device->CreatePanel(nullptr), S_OK);
    ASSERT_EQ(device->ShowPanel(1), S_OK);
    window = device->EqWindow().m_hWnd;
  }
  std::string Text(int id) { return katesting::ItemText(window, id); }
  bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(window, id)) != 0; }
  // A typed value is applied when the field loses the focus, so the focus is put on the field
  // first and moved to another control afterwards.
  void TypeAndLeave(int id, const std::string& text) {
    SetFocus(GetDlgItem(window, id));
    katesting::SetItemText(window, id, text);
    SetFocus(GetDlgItem(window, 34400));
  }
  HWND window = nullptr;
};

// Walks through no selection, an edge, a fader and a notch, since each enables different fields,
// then works the switches of the channel.
TEST_F(KtPanel, ShowsEachKindOfFilterAndItsSwitches) {
  EXPECT_EQ(Text(4410), "No Filter Selected");
  EXPECT_EQ(Text(4412), "Ch A");
  EXPECT_EQ(Text(4408), "0.0");
  EXPECT_EQ(IsDlgButtonChecked(window, 4415), BST_UNCHECKED);  // More EQ out

  device->SelectFilter(kHighPassHandle);
  EXPECT_EQ(Text(4410), "Ch A, High Pass");
  EXPECT_EQ(Text(4400), "20.0");
  EXPECT_EQ(Text(4402), "12.0");
  EXPECT_EQ(Text(4404), "dB/Oct");
  // An edge has no adjustable gain but a movable frequency; the fader further down is the
  // opposite.
  EXPECT_FALSE(Enabled(4405));
  EXPECT_TRUE(Enabled(4401));

  device->SelectFilter(16);
  EXPECT_EQ(Text(4410), "Ch A, Filter 17");
  EXPECT_EQ(Text(4400), "1000.0");
  EXPECT_EQ(Text(4402), "0.33");
  EXPECT_FALSE(Enabled(4401));
  EXPECT_NE(GetWindowLongA(GetDlgItem(window, 4400), GWL_STYLE) & ES_READONLY, 0);
  TypeAndLeave(4405, "-3");
  // -3 dB is index 19: (19 - 1) * 0.5 - 12.
  EXPECT_EQ(Byte(0, 16), 19);
  EXPECT_EQ(Text(4405), "-3.0");

  device->SelectFilter(kNotch2Handle);
  EXPECT_EQ(Text(4402), "Notch");
  EXPECT_EQ(Text(4404), "");
  TypeAndLeave(4400, "10000");
  // 10000 Hz closes the seventh row of 15 in the notch table, hence index 105.
  EXPECT_EQ(Byte(0, kNotch2Freq), 105);

  TypeAndLeave(4408, "m");
  EXPECT_EQ(Text(4408), "Mute");
  SendDlgItemMessageA(window, 4409, CB_SETCURSEL, 1, 0);
  // CB_SETCURSEL does not notify the parent window, so the selection change is sent by hand.
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(4409, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(window, 4409)));
  EXPECT_EQ(unit.Settings()[kStatus] & kStatusQ360, kStatusQ360);
  katesting::ClickButton(window, 4415);
  EXPECT_EQ(IsDlgButtonChecked(window, 4415), BST_CHECKED);
  // Checking the box clears the bit, because the bit stands for More EQ being out.
  EXPECT_EQ(unit.Settings()[kStatus] & kStatusMoreEqOut, 0);
  katesting::ClickButton(window, 4416);
  EXPECT_EQ(IsDlgButtonChecked(window, 4416), BST_CHECKED);
  EXPECT_TRUE(device->Linked());
  katesting::ClickButton(window, 4414);
  // The channels were linked by the click before, so one click on bypass sets both bits.
  EXPECT_EQ(unit.Settings()[kBypass], 3);
}

TEST_F(KtPanel, ProgramDialogsTakeMemoriesOneToSixtySix) {
  katesting::ModalHandlers modals;
  // The first number is refused and the dialog stays open, which lets the same handler try again
  // with the highest memory.
  modals.on(350, [&](HWND dialog) {
    katesting::SetItemText(dialog, 1181, "67");
    katesting::PressButton(dialog, 1262);
    katesting::SetItemText(dialog, 1181, "66");
    katesting::PressButton(dialog, 1262);
  });
  unit.ClearReceived();
  katesting::ClickButton(window, 34403);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Please enter a number from 1 to 66."}));
  // One recall in all: the refused 67 sent nothing.
  EXPECT_EQ(Functions(), (std::vector<int>{kRecallMemory}));
  EXPECT_EQ(device->LastMemory(), 66);
  EXPECT_EQ(host.busy, 0);

  modals.on(351, [&](HWND dialog) {
    // The store dialog opens with the memory last recalled.
    EXPECT_EQ(katesting::ItemText(dialog, 1181), "66");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1364)));
    katesting::SetItemText(dialog, 1181, "3");
    katesting::PressButton(dialog, 1265);
  });
  unit.ClearReceived();
  katesting::ClickButton(window, 34404);
  EXPECT_EQ(Functions(), (std::vector<int>{kSaveMemory, kRecallMemory}));
  // The length of 8 is given so that the padding zero is part of the comparison.
  EXPECT_EQ(unit.MemoryName(3), std::string("MEMORY3\0", 8));
}

TEST_F(KtDevice, ConfigurationDialogIsCaptionedWithThePlugInsName) {
  ASSERT_TRUE(kHeadless);
  katesting::ModalHandlers modals;
  std::string caption;
  // The handler notes the caption while the dialog exists, then cancels, which makes Configure
  // return -1.
  modals.on(354, [&](HWND dialog) {
    caption = katesting::WindowText(dialog);
    katesting::PressButton(dialog, IDCANCEL);
  });
  char config[32] = "Addr 1";
  WORD count = 0;
  MinorDevice* entries = nullptr;
  EXPECT_EQ(device->Configure(config, sizeof config, &count, &entries, 1, 0, nullptr), -1);
  EXPECT_EQ(caption, "eqlink34 Configuration");
}

}  // namespace
