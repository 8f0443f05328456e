// The equalizer's device object with a recording host whose MIDI leads to a
// simulated unit: the read chain and its checks, stored programs and their
// access modes, EQ program files, the panel, the program dialogs and the
// configuration dialog, run headless from the plug-in's resources.
#include <gtest/gtest.h>

#include <eqp_header.h>
#include <eqp_file_io.h>
#include <katesting/dialog_driver.h>
#include <kaunits/varicurve_unit.h>
#include <win32/controls.h>

#include <cstring>
#include <functional>
#include <string>

#include "CMyeq.h"
#include "testing/midi_eq_rig.h"
#include "program_file.h"
#include "value_tables.h"

namespace {

using namespace varicurve;
using Nrpn = kaunits::VaricurveUnit::Nrpn;
// Set while the program starts, before a test can open a window; the tests with dialogs assert
// that it worked.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
// Answers the recording host gives to the plug-in's questions.
constexpr int kYes = 6, kNo = 7;

// Adds to the shared rig only the fixed port name and a short way to read a gain index.
class VaricurveDevice : public MidiEqRig<CMyeq, kaunits::VaricurveUnit> {
protected:
  void OpenAndRead(DWORD minor) { MidiEqRig::OpenAndRead("MIDI 1", minor); }
  int GainIndex(int handle) { return device->Model().records[handle].gain; }
};

// Each bad reply differs from a good one in a single respect, and the good one is taken at the
// end, so a refusal can only come from that difference.
TEST_F(VaricurveDevice, RepliesCountOnlyWhenAskedForWholeAndFromTheUnitsChannel) {
  OpenAndRead(2);
  EXPECT_EQ(device->Model().records[0].freq, 100);
  EXPECT_FALSE(device->Modified());
  kaunits::VaricurveSettings other = kaunits::VaricurveUnit::MakeSettings(60, 40, 3);
  ChannelProgram half = other.channel[0];
  half.program = kActiveChannel1;
  const std::vector<uint8_t> reply = EncodeProgramReply(0, half, 3);

  // No request is pending, so even a correct reply must change nothing.
  Hand(reply);  // nothing was asked for
  EXPECT_EQ(device->Model().records[0].freq, 100);

  struct Case {
    const char* what;
    std::vector<uint8_t> message;
  };
  std::vector<uint8_t> shortReply(reply.begin(), reply.begin() + 52), foreign = reply, badSum = reply, wild = reply;
  // Byte 4 carries the channel, byte 51 the checksum.
  foreign[4] = 5;
  badSum[51] ^= 1;
  wild[8] = 14;  // frequency code 14 * 16 + ...: outside the table
  wild[51] = 0;
  // The checksum is made right again, the sum of bytes 7 to 50 modulo 128, so that the table check
  // and not the checksum has to refuse this reply.
  for (size_t i = 7; i < 51; ++i) wild[51] = static_cast<uint8_t>((wild[51] + wild[i]) & 0x7F);
  for (const Case& c : {Case{"52 bytes", shortReply}, Case{"other channel", foreign}, Case{"checksum", badSum},
                        Case{"outside the tables", wild}}) {
    // A request must be pending each time, or the message would be dropped for want of one and its
    // own fault never tested. Clearing the answers keeps the simulated unit's good reply from
    // arriving first.
    ASSERT_EQ(device->SendProgramRequest(kActiveChannel1), 1) << c.what;
    answers.clear();
    Hand(c.message);
    EXPECT_EQ(device->Model().records[0].freq, 100) << c.what;
    // The short reply and the one from the other channel leave the request pending, so the next
    // case can only start after the time-out.
    Run(1100);  // the response timer ends the request
    answers.clear();
  }
  ASSERT_EQ(device->SendProgramRequest(kActiveChannel1), 1);
  answers.clear();
  Hand(reply);
  Deliver();  // channel 2 follows
  EXPECT_EQ(device->Model().records[0].freq, 60);
  // A plain read takes no new snapshot, so the values that differ from the first read count as a
  // modification.
  EXPECT_TRUE(device->Modified());
}

// The identification is still pending when the other requests come. Both program requests answer
// 1, but only number 7 is kept; the second identification answers 0.
TEST_F(VaricurveDevice, OnlyStoredProgramRequestsWaitForTheOnePending) {
  OpenAndRead(0);
  ASSERT_EQ(device->SendIdentityRequest(), 1);
  EXPECT_EQ(device->SendProgramRequest(kActiveChannel2), 1);
  EXPECT_EQ(device->SendProgramRequest(7), 1);
  EXPECT_EQ(device->SendIdentityRequest(), 0);
  std::vector<int> requested;
  Run(500);
  // Keeps the number from each program request the unit got. Channel 2's number, 58, comes after
  // channel 1's, so the early request for it was dropped and not queued.
  for (const auto& m : unit.Received())
    if (m[0] == 0xF0 && m[5] == kFunctionProgramRequest) requested.push_back(m[6]);
  // The chain after the identification, then the stored program, whose reply starts the recall.
  EXPECT_EQ((std::vector<int>(requested.begin(), requested.begin() + 3)), (std::vector<int>{0, 58, 7}));
  EXPECT_EQ(device->CurrentProgramName(), "EQ Program 7");
}

// The same program is recalled twice, first with the question declined and then accepted, with a
// single channel program in between that is refused without a question.
TEST_F(VaricurveDevice, StoredProgramsOfTheOtherAccessModeAskFirst) {
  unit.Stored(5) = kaunits::VaricurveUnit::MakeSettings(70, 35, 0);  // a Mono program
  unit.Stored(6) = kaunits::VaricurveUnit::MakeSettings(70, 35, 1);  // a Channel 1 program
  OpenAndRead(2);

  host.showResult = kNo;
  ASSERT_EQ(device->RecallProgram(5), 1);
  Run(200);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0],
            "Program 5 requires access mode \"Mono\".\nCurrent access mode is \"Stereo\".\n\nChange mode?");
  EXPECT_EQ(device->Access(), kLinked);
  // A program change would start with 0xC0; only exclusive messages may have been sent after a no.
  for (const auto& m : unit.Received()) EXPECT_EQ(m[0], 0xF0);  // no program change

  ASSERT_EQ(device->RecallProgram(6), 1);
  Run(200);
  EXPECT_EQ(host.messages.back(), "Single channel stored programs are not supported.");

  host.showResult = kYes;
  unit.ClearReceived();
  ASSERT_EQ(device->RecallProgram(5), 1);
  Run(1000);
  EXPECT_EQ(device->Access(), kMono);
  // The mode is the one setting written. The program itself is loaded by the program change, 4 for
  // program 5.
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{kParamAccess, 0, 0}}));
  bool changed = false;
  for (const auto& m : unit.Received()) changed = changed || m == std::vector<uint8_t>{0xC0, 4};
  EXPECT_TRUE(changed);
  EXPECT_EQ(device->CurrentProgramName(), "EQ Program 5");
  // The last filter shows that the second half was read as well.
  EXPECT_EQ(device->Model().records[11].freq, 70);
  EXPECT_FALSE(device->Modified());
}

// The unit is in Mono and the plug-in starts as Channel 1. After a yes the unit changes over,
// after a no the plug-in does, and in both cases the read has to come to an end.
TEST_F(VaricurveDevice, AUnitInTheOtherModeIsSwitchedOrFollowed) {
  unit.Active().access = 0;
  host.showResult = kYes;
  ASSERT_EQ(device->Open("MIDI 1", 0, nullptr), S_OK);
  device->RequestId();
  Run(100);
  EXPECT_EQ(host.messages.at(0), "The Varicurve is in \"Mono\" access mode.  Switch Varicurve to \"Stereo\" mode?");
  EXPECT_EQ(unit.Active().access, 3);  // the unit follows the plug-in
  EXPECT_EQ(device->Access(), kChannel1);
  Run(500);
  // The answer -1 means that no program is pending any more.
  EXPECT_EQ(device->IsProgramPending(), -1);

  unit.Active().access = 0;
  host.showResult = kNo;
  device->RequestId();
  Run(3500);
  EXPECT_EQ(device->Access(), kMono);  // the plug-in follows the unit
  EXPECT_EQ(unit.Active().access, 0);
  Run(500);
  EXPECT_EQ(device->IsProgramPending(), -1);
  EXPECT_EQ(device->Model().records[8].freq, 100);
}

// Next and previous filter walk the mode's filters in handle order, round at the ends, whatever their
// frequencies (after a reset in Mono mode filter 7 lies between filters 1 and 2).
TEST_F(VaricurveDevice, NextAndPreviousFilterStepInHandleOrder) {
  struct Case {
    int access;
    LONG from;
    bool next;
    EqFilterHandle to;
  };
  // Covers both ends of a range, the start with -1, the step from channel 1 to channel 2 in Mono,
  // and a handle that the mode does not show.
  const Case cases[] = {
      {kMono, 0, true, 1},      {kMono, 11, true, 0},      {kMono, 0, false, 11},     {kMono, -1, true, 0},
      {kMono, -1, false, 11},   {kMono, 5, true, 6},       {kChannel2, 11, true, 6},  {kChannel2, 6, false, 11},
      {kChannel2, 2, true, -1}, {kChannel1, 5, true, 0},
  };
  for (const Case& c : cases) {
    device->SetAccess(c.access, false, false);
    // A value no case expects, so a call that leaves the result unwritten is noticed.
    EqFilterHandle to = 99;
    ASSERT_EQ(c.next ? device->GetNextFilter(c.from, &to) : device->GetPrevFilter(c.from, &to), S_OK);
    EXPECT_EQ(to, c.to) << c.access << " " << c.from << (c.next ? " next" : " previous");
  }
}

// The device is opened as Channel 2, whose filters have the handles 6 to 11.
TEST_F(VaricurveDevice, EditsFlattenAndStoreOnTheUnit) {
  OpenAndRead(1);
  EXPECT_EQ(device->StepFreq(6, 1), S_OK);
  EXPECT_EQ(device->SetGain(7, -15.25f), S_OK);
  // The table's lowest entry, reached by value.
  EXPECT_EQ(GainIndex(7), 0);
  EXPECT_EQ(device->SetFreq(0, 1000.0f), S_OK);  // channel 1 is not shown, but a handle all the same
  // Each edit sends its whole filter, even when one value changed. The frequency steps from index
  // 100 to 101 and goes out as 102, counted from 1; 1000 Hz is index 118 and goes out as 119.
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{18, 0, 102}, {19, 4, 0}, {20, 31, 0}, {21, 0, 101}, {22, 4, 0},
                                             {23, 0, 0}, {0, 0, 119}, {1, 4, 0}, {2, 31, 0}}));
  EXPECT_EQ(device->StepFreq(13, 1), -1);
  EXPECT_TRUE(device->Modified());

  device->SelectFilter(7);
  EXPECT_EQ(device->FlattenFilter(7), S_OK);
  // Index 31 is 0 dB.
  EXPECT_EQ(GainIndex(7), 31);
  unit.ClearReceived();
  EXPECT_EQ(device->FlattenAll(), S_OK);
  // Twelve filters of three parameters, although only channel 2 is shown.
  EXPECT_EQ(unit.Nrpns().size(), 36u);
  // Flattening everything also puts back the default frequencies; 27 is the first of them in a
  // stereo mode.
  EXPECT_EQ(device->Model().records[6].freq, 27);

  unit.ClearReceived();
  EXPECT_EQ(device->StoreProgramOnDevice(10), 1);
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{kParamStore, 9, 0}}));
  // The unit stored the flattened settings, so the edits before had reached it.
  EXPECT_EQ(unit.Stored(10).channel[1].freq[0], 27);
  // Programs end at 50, and the number is refused before anything is sent.
  EXPECT_EQ(device->StoreProgramOnDevice(51), 0);
  EXPECT_EQ(device->StorePreset(0), -1);  // no presets from the host
}

TEST_F(VaricurveDevice, ProgramFilesLoadIntoTheirChannelsAndAreSentWhole) {
  OpenAndRead(2);
  // In Linked mode both channels take the edits. Gains go in half-dB steps, so +4 dB is 31 + 8 =
  // 39, and -2 dB of output is 25 - 4 = 21.
  device->SetGain(0, 4.0f);
  device->SetOutputGain(-2.0f);
  ASSERT_EQ(device->StoreToFile(Path("ch1.eqp"), "Vocal", kStoreChannel1), 1);
  EXPECT_EQ(device->CurrentProgramName(), "Vocal");
  EXPECT_FALSE(device->Modified());
  ASSERT_EQ(device->StoreToFile(Path("both.eqp"), "Both", kStoreBoth), 1);
  EXPECT_EQ(device->LastFolder(), folder.string());
  // The open dialog's preview tells the two kinds apart.
  const auto preview = device->FileDialogs().preview;
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview(Path("ch1.eqp").c_str()), "Varicurve, Single Channel, <Vocal>");
  EXPECT_EQ(preview(Path("both.eqp").c_str()), "Varicurve, Dual Channel, <Both>");

  // The model is changed after storing, so the values found below can only come from the file.
  device->FlattenAll();
  device->SetOutputGain(0.0f);
  unit.ClearReceived();
  // A channel 1 file may be loaded into channel 2: its first filter arrives at handle 6, and
  // channel 1 keeps its flat gains.
  ASSERT_EQ(device->RecallFromFile(Path("ch1.eqp"), kStoreChannel2), 1);
  EXPECT_EQ(GainIndex(6), 39);  // channel 1's filter 1, +4 dB, now on channel 2
  EXPECT_EQ(GainIndex(0), 31);
  EXPECT_EQ(device->Model().outputGain[1], 21);
  // The record keeps the handle of its place, not that of the channel it was stored from.
  EXPECT_EQ(device->Model().records[6].handle, 6);
  // The whole model is sent, not just the loaded channel: three parameters for each of twelve
  // filters, two output gains and two peak-fix flags.
  EXPECT_EQ(unit.Nrpns().size(), 12u * 3 + 4);
  EXPECT_EQ(unit.Active().channel[1].gain[0], 39);
  EXPECT_FALSE(device->Modified());

  host.messages.clear();
  EXPECT_EQ(device->RecallFromFile(Path("both.eqp"), kStoreChannel1), 0);
  // The size and the header are right; only the device name is another's.
  std::vector<uint8_t> foreign(kProgramFileSize, 0);
  plugin::WriteEqpHeader(foreign.data(), "eqlink34", "");
  ASSERT_TRUE(plugin::WriteEqpFile(Path("kt.eqp"), foreign));
  EXPECT_EQ(device->RecallFromFile(Path("kt.eqp"), kStoreBoth), 0);
  // The file itself is good, but a stereo program does not fit a Mono device.
  device->SetMinorDevice(3);  // Mono
  EXPECT_EQ(device->RecallFromFile(Path("both.eqp"), kStoreBoth), 0);
  EXPECT_EQ(host.messages,
            (std::vector<std::string>{
                "\"" + Path("both.eqp") +
                    "\" is a dual channel file.\n\nIf you wish to load into a single channel, you must use a single "
                    "channel file.",
                "\"" + Path("kt.eqp") + "\" is not a Varicurve file.",
                "Program requires \"Stereo\" access mode, and this is a \"Mono\" mode device."}));
}

// No unit found: the model is the user's. Filter, output-gain and peak-fix edits change it and send
// nothing (the filter slots answer as SendFilter does, -1); they stay through the unanswered polls; a
// file recalled fills the model and names it; a program stored or recalled on the unit is refused
// aloud. Found, the unit's settings are read whole.
TEST_F(VaricurveDevice, WithNoUnitFoundTheModelIsTheUsersUntilTheUnitIsRead) {
  // Compares the values alone. SameSettings would also look at the access mode, which is not in
  // question here.
  const auto same = [](const Model& a, const Model& b) {
    for (int h = 0; h < kFilters; ++h)
      if (a.records[h].freq != b.records[h].freq || a.records[h].bandwidth != b.records[h].bandwidth ||
          a.records[h].gain != b.records[h].gain)
        return false;
    return a.outputGain[0] == b.outputGain[0] && a.outputGain[1] == b.outputGain[1] &&
           a.peakFix[0] == b.peakFix[0] && a.peakFix[1] == b.peakFix[1];
  };
  unit.SetSilent(true);
  ASSERT_EQ(device->Open("MIDI 1", 2, nullptr), S_OK);  // Linked
  device->RequestId();
  Run(1000);
  ASSERT_EQ(device->IsDetected(), -1);
  // The result is part of each case: filter edits answer -1 because nothing was sent, yet the
  // model must change all the same.
  const struct {
    const char* what;
    std::function<HRESULT()> edit;
    HRESULT result;
  } edits[] = {
      {"linked gain", [&] { return device->SetGain(0, 4.0f); }, -1},
      {"frequency step", [&] { return device->StepFreq(7, 1); }, -1},
      {"bandwidth", [&] { return device->SetBandwidth(2, 1.0f); }, -1},
      {"output gain", [&] { return device->SetOutputGain(-2.0f), S_OK; }, S_OK},
      {"peak fix", [&] { return device->TogglePeakFix(), S_OK; }, S_OK},
  };
  for (const auto& e : edits) {
    // A copy of the model, so that the edit can be seen against the state before it.
    const Model before = device->Model();
    EXPECT_EQ(e.edit(), e.result) << e.what;
    EXPECT_FALSE(same(device->Model(), before)) << e.what;
  }
  EXPECT_EQ(GainIndex(6), GainIndex(0));  // the partner moved along
  const Model edited = device->Model();
  // Long enough for many unanswered polls. A unit that was never found cannot be lost, so the
  // edits must stay.
  Run(20000);
  EXPECT_TRUE(same(device->Model(), edited));

  ASSERT_EQ(device->StoreToFile(Path("home.eqp"), "Home", kStoreBoth), 1);
  // One more edit, so that the recall has something to undo.
  device->SetGain(0, -3.0f);
  ASSERT_EQ(device->RecallFromFile(Path("home.eqp"), kStoreBoth), 1);
  EXPECT_TRUE(same(device->Model(), edited));
  EXPECT_EQ(device->CurrentProgramName(), "Home");
  EXPECT_FALSE(device->Modified());

  EXPECT_EQ(device->RecallOnUnit(3), 0);
  EXPECT_EQ(device->StoreOnUnit(4), 0);
  EXPECT_EQ(host.messages, (std::vector<std::string>{
                               "Program 3 could not be recalled: the FCS-920/926 does not answer.",
                               "Program 4 could not be stored: the FCS-920/926 does not answer."}));
  // A refused recall or store must not rename the program.
  EXPECT_EQ(device->CurrentProgramName(), "Home");
  // Eight-byte exclusive messages are the requests; a control change or a program change would be
  // shorter and start differently.
  for (const auto& m : unit.Received()) EXPECT_TRUE(m.size() == 8 && m[0] == 0xF0) << "not a request";

  // The polls go on while the unit is silent, so it is found without another call, and its
  // settings then replace the user's.
  unit.SetSilent(false);
  Run(8000);
  ASSERT_EQ(device->IsDetected(), S_OK);
  EXPECT_EQ(GainIndex(0), unit.Active().channel[0].gain[0]);
  EXPECT_NE(GainIndex(0), edited.records[0].gain);
}

// Opens the panel in Linked mode with the two output gains apart, which is the state where the
// panel can show no single gain.
class VaricurvePanel : public VaricurveDevice {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    // Half-dB steps from 25, which is 0 dB: 25 + 6 = 31.
    unit.Active().channel[0].outputGain = 31;  // +3 dB
    OpenAndRead(2);
    ASSERT_EQ(device->CreatePanel(nullptr), S_OK);
    ASSERT_EQ(device->ShowPanel(1), S_OK);
    window = device->EqWindow().m_hWnd;
  }
  std::string Text(int id) { return katesting::ItemText(window, id); }
  bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(window, id)) != 0; }
  // A typed value is taken when the field loses the focus, so the focus is moved to a button,
  // which is not pressed by this.
  void TypeAndLeave(int id, const std::string& text) {
    SetFocus(GetDlgItem(window, id));
    katesting::SetItemText(window, id, text);
    SetFocus(GetDlgItem(window, 34400));
  }
  HWND window = nullptr;
};

TEST_F(VaricurvePanel, ShowsTheSelectedFilterAndTheModesOutputGain) {
  // Nothing is selected at first, so the filter fields are blank and disabled.
  EXPECT_EQ(Text(4409), "No Filter Selected");
  EXPECT_EQ(Text(4400), " ");
  EXPECT_FALSE(Enabled(4400));
  EXPECT_FALSE(Enabled(34401));
  EXPECT_EQ(Text(4412), "Mode: Linked");
  EXPECT_EQ(Text(4407), "");  // the channels differ
  EXPECT_FALSE(Enabled(4406));
  EXPECT_EQ(IsDlgButtonChecked(window, 4413), BST_UNCHECKED);

  device->SelectFilter(2);
  EXPECT_EQ(Text(4409), "Channel 1, Filter 3");
  EXPECT_EQ(Text(4402), "0.50");
  EXPECT_EQ(Text(4404), "0.00");
  EXPECT_TRUE(Enabled(34401));
  // A letter is enough for the notch, index 0. The partner, handle 8, goes there too, as both
  // started at the same gain.
  TypeAndLeave(4404, "n");
  EXPECT_EQ(GainIndex(2), 0);
  EXPECT_EQ(GainIndex(8), 0);
  EXPECT_EQ(Text(4404), "Notch");
  // Text that is no value leaves the gain as it was.
  TypeAndLeave(4404, "abc");
  EXPECT_EQ(GainIndex(2), 0);
  // A leading blank and a plus sign are accepted: 31 + 5 steps = 36.
  TypeAndLeave(4404, " +2.5");
  EXPECT_EQ(GainIndex(2), 36);
  TypeAndLeave(4400, "1000");
  EXPECT_EQ(Text(4400), "1002.83");

  // A typed gain makes the two channels equal again, so the field can show a value.
  TypeAndLeave(4407, "1");
  EXPECT_EQ(device->Model().outputGain[0], 27);
  EXPECT_EQ(device->Model().outputGain[1], 27);
  EXPECT_EQ(Text(4407), "1.0");
  unit.ClearReceived();
  TypeAndLeave(4407, "mute");
  EXPECT_EQ(Text(4407), "Mute");
  // Channel 2's parameter comes first, as in SendOutputGains.
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{39, 0, 0}, {38, 0, 0}}));

  unit.ClearReceived();
  katesting::ClickButton(window, 4413);
  EXPECT_EQ(IsDlgButtonChecked(window, 4413), BST_CHECKED);
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{41, 64, 0}, {40, 64, 0}}));
  unit.ClearReceived();
  katesting::ClickButton(window, 4418);
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{37, 68, 0}}));
  EXPECT_TRUE(unit.Active().eqOut);

  // Flattening everything also drops the selection, and the host is told with -1, seen here as an
  // unsigned number.
  katesting::ClickButton(window, 34400);
  EXPECT_EQ(Text(4409), "No Filter Selected");
  EXPECT_EQ(host.selectedFilter, 0xFFFFFFFFu);
  katesting::ClickButton(window, 4420);
  EXPECT_EQ(host.configureRequests, 1);
}

// The handlers run when their dialog opens, so they have to be set before the button is clicked.
TEST_F(VaricurvePanel, ProgramDialogsCheckTheNumberAndOfferWhatTheModeAllows) {
  katesting::ModalHandlers modals;
  modals.on(350, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 1181), "1");
    // One number above and one below the range. Each brings a message and leaves the dialog open
    // for the next try.
    for (const char* number : {"51", "0"}) {
      katesting::SetItemText(dialog, 1181, number);
      katesting::PressButton(dialog, 1262);
    }
    katesting::SetItemText(dialog, 1181, "12");
    katesting::PressButton(dialog, 1262);
  });
  katesting::ClickButton(window, 34403);
  EXPECT_EQ(host.messages, (std::vector<std::string>(2, "Please enter a number from 1 to 50.")));
  EXPECT_EQ(device->LastMemory(), 12);
  EXPECT_EQ(host.busy, 0);
  // The recall needs replies from the unit before the program has its new name.
  Run(1000);
  EXPECT_EQ(device->CurrentProgramName(), "EQ Program 12");

  device->SetMinorDevice(3);
  // Starts as true, so the checks fail if the dialog never opened.
  bool offered[2] = {true, true};
  modals.on(351, [&](HWND dialog) {
    // The number used for the recall is offered again for the store.
    EXPECT_EQ(katesting::ItemText(dialog, 1181), "12");
    // In Mono there are no single channels to store, so both of these buttons are disabled.
    offered[0] = IsWindowEnabled(GetDlgItem(dialog, 1364)) != 0;
    offered[1] = IsWindowEnabled(GetDlgItem(dialog, 1267)) != 0;
    katesting::PressButton(dialog, IDCANCEL);
  });
  katesting::ClickButton(window, 34404);
  EXPECT_FALSE(offered[0]);
  EXPECT_FALSE(offered[1]);
}

TEST_F(VaricurveDevice, ConfigurationNamesANewDeviceAndHandsBackItsLogicalDevices) {
  ASSERT_TRUE(kHeadless);
  katesting::ModalHandlers modals;
  modals.on(354, [&](HWND dialog) {
    EXPECT_EQ(katesting::WindowText(dialog), "Varicurve Configuration");
    EXPECT_EQ(katesting::ItemText(dialog, 1019), "vc0");
    EXPECT_EQ(katesting::ItemText(dialog, 1002), "3");
    EXPECT_EQ(katesting::ItemText(dialog, 1005), "Ch 1");
    EXPECT_EQ(katesting::ItemText(dialog, 1010), "Mono");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1012), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1013), BST_UNCHECKED);
    // With the last names unchecked the first OK must be refused with a message; the dialog stays
    // open and the second OK is accepted.
    CheckDlgButton(dialog, 1011, BST_UNCHECKED);
    CheckDlgButton(dialog, 1012, BST_UNCHECKED);
    katesting::PressButton(dialog, IDOK);
    CheckDlgButton(dialog, 1020, BST_CHECKED);
    katesting::SetItemText(dialog, 1002, "9");
    katesting::PressButton(dialog, IDOK);
  });
  char config[32] = "MIDI 3";
  WORD count = 0;
  MinorDevice* entries = nullptr;
  ASSERT_EQ(device->Configure(config, sizeof config, &count, &entries, 0, 0, nullptr), S_OK);
  EXPECT_STREQ(config, "MIDI 9");
  // Configuring only changes the caller's string.
  EXPECT_EQ(device->Channel(), 0);  // Connect applies the new channel
  char exact[7];
  // Filled with a mark, so that a byte written past the six of the text would show.
  std::memset(exact, '#', sizeof exact);
  EXPECT_EQ(device->GetPortDescription(exact, 5), -1);
  EXPECT_EQ(device->GetPortDescription(exact, 6), S_OK);  // as long as the text: copied without a terminator
  EXPECT_EQ(std::string(exact, sizeof exact), "MIDI 1#");
  EXPECT_EQ(host.messages, (std::vector<std::string>{"You must show at least one name in the drop-down list."}));
  // One entry for the device itself, with id 255, and four for the access modes.
  ASSERT_EQ(count, 5);
  EXPECT_EQ(entries[0].id, 255);
  EXPECT_STREQ(entries[0].name, "vc0");
  EXPECT_EQ(entries[4].id, 3);
  // The one box checked before the second OK belongs to this entry, so it alone of the two
  // compared here has its flag set.
  EXPECT_EQ(entries[4].flags, 1);
  EXPECT_EQ(entries[3].flags, 0);

  // MIDI channels end at 16.
  char bad[32] = "MIDI 17";
  EXPECT_EQ(device->Configure(bad, sizeof bad, &count, &entries, 0, 0, nullptr), -1);
}

}  // namespace
