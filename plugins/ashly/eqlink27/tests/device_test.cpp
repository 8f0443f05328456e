// The eqlink27 device object against a recording host and the simulated
// unit: port texts, channels, edges, steps, type codes and the reference.
#include <gtest/gtest.h>

#include "ashly_rig.h"
#include "value_tables.h"

namespace {

using namespace ashly;

std::string Port(CMyeq* device) {
  char text[64] = "";
  device->GetPortDescription(text, sizeof text);
  return text;
}

TEST_F(AshlyDevice, PortTextsChannelsAndMinorDevices) {
  ASSERT_EQ(device->Open("COM 2, MIDI 1,2,3,4", 0, nullptr), S_OK);
  EXPECT_EQ(Port(device), "COM 2, MIDI 1,2,3,4");
  char small[8] = "";
  EXPECT_EQ(device->GetPortDescription(small, sizeof small), -1);
  device->Close();
  ASSERT_EQ(device->Open("MIDI 5,6,7,16", 255, nullptr), S_OK);
  EXPECT_EQ(Port(device), "MIDI 5,6,7,16");
  ASSERT_EQ(device->Connect("MIDI 1,2,17,4"), S_OK);  // a channel out of range keeps all four
  EXPECT_EQ(Port(device), "MIDI 5,6,7,16");
  char fallback[16] = "";
  device->GetDefaultPortDescription(fallback, sizeof fallback);
  EXPECT_STREQ(fallback, "MIDI 1,2,3,4");
  EXPECT_EQ(device->SetMinorDevice(255), S_OK);
  EXPECT_EQ(device->SetMinorDevice(4), -1);
  ASSERT_EQ(device->SetMinorDevice(2), S_OK);
  EXPECT_EQ(device->MidiChannel(), 6);
  EXPECT_EQ(device->Open("MIDI 1,2,3,4", 7, nullptr), -1);
}

TEST_F(AshlyDevice, EdgesKeepTheirDistanceAndStepToOffOnlyFromThePanel) {
  OpenAndRead();
  EXPECT_EQ(device->IsDetected(), S_OK);
  device->EditChannel().graphic[33] = 40;  // high-pass
  ASSERT_EQ(device->SetFreq(29, 100.0f), S_OK);
  EXPECT_EQ(device->Channel().graphic[34], 49);
  ASSERT_EQ(device->SetFreq(28, 20000.0f), S_OK);  // the high-pass stays nine steps below
  EXPECT_EQ(device->Channel().graphic[33], 40);
  ASSERT_EQ(device->SetFreq(29, kOff), S_OK);
  EXPECT_EQ(device->Channel().graphic[34], 0);
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device->GetEdges(&handles, &count);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(handles[0], 28);
  device->GetUpperEdge(&handles, &count);
  EXPECT_EQ(count, 0u);

  device->EditChannel().graphic[34] = 124;
  ASSERT_EQ(device->StepFreq(29, 1), S_OK);  // the host stops at the top
  EXPECT_EQ(device->Channel().graphic[34], 124);
  device->StepFreqIndex(29, true, true);  // the panel switches it off
  EXPECT_EQ(device->Channel().graphic[34], 0);
  device->StepFreqIndex(29, false, true);
  EXPECT_EQ(device->Channel().graphic[34], 124);
  EXPECT_EQ(device->StepFreq(3, 1), -1);  // bands are fixed
  EXPECT_EQ(device->SetBandwidth(3, 1.0f), -1);

  float value = 0;
  device->GetBandwidth(&value, 28);
  EXPECT_FLOAT_EQ(value, -1237.0f);
  device->GetGain(&value, 28);
  EXPECT_FLOAT_EQ(value, -24.0f);
  EXPECT_EQ(device->GetFreq(&value, 30), -1);
  EXPECT_EQ(device->GetFreq(&value, 0x8001), -1);
}

TEST_F(AshlyDevice, GainStepsStopAtTheirBoundsAndTheReferenceFollowsTheFirstReply) {
  OpenAndRead();
  char name[80] = "";
  WORD modified = 1;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_EQ(modified, 0);
  device->EditChannel().graphic[0] = 124;
  ASSERT_EQ(device->StepGain(0, 1), S_OK);
  EXPECT_EQ(device->Channel().graphic[0], 124);
  ASSERT_EQ(device->StepGain(0, 0), S_OK);
  EXPECT_EQ(device->Channel().graphic[0], 122);
  EXPECT_EQ(device->StepGain(28, 1), -1);
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_EQ(modified, 1);
  // Flattening a band sends its 0 dB index; a poll then finds the unit holding it.
  unit.ClearReceived();
  ASSERT_EQ(device->FlattenFilter(0), S_OK);
  EXPECT_EQ(unit.Received().at(0), (std::vector<uint8_t>{0xB0, 0, 64}));
  EXPECT_EQ(device->FlattenFilter(28), -1);
  ASSERT_EQ(device->FlattenAll(), S_OK);
  ASSERT_EQ(unit.Received().back().size(), kGraphicWriteSize);
  EXPECT_EQ(unit.Channel(0).graphic[34], 124);
  // While local, replies are not taken and nothing goes out.
  device->SetLocal(1);
  EXPECT_EQ(device->SetGain(1, 3.0f), S_OK);
  EXPECT_EQ(device->SendFilter(1), -1);
}

TEST_F(AshlyParametric, FilterTypesSwitchesAndShelfCodes) {
  OpenAndRead();
  ASSERT_EQ(device->Model(), kModelParametric);
  DWORD type = 0;
  device->GetFilterType(&type, 14);
  EXPECT_EQ(type, 0x110004u);
  device->EditChannel().SetSwitch(kFiltersIn, false);
  device->GetFilterType(&type, 15);
  EXPECT_EQ(type, 0x80210004u);  // the edges switched out
  device->GetFilterType(&type, 3);
  EXPECT_EQ(type, 0x80010000u);  // the bell's own enable is clear
  device->EditChannel().ToggleElementIn(3);
  device->GetFilterType(&type, 3);
  EXPECT_EQ(type, 0x10000u);
  device->EditChannel().SetShelfSteep(kHighShelf, true);
  device->EditChannel().ToggleElementIn(kHighShelf);
  device->GetFilterType(&type, 12);
  EXPECT_EQ(type, 0x20002u);
  device->GetFilterType(&type, 13);
  EXPECT_EQ(type, 0x80040001u);
  EXPECT_EQ(device->GetFilterType(&type, 16), -1);

  // Bandwidths: the 34th step still reads 3.333 octaves and goes out as the widest the unit takes.
  ASSERT_EQ(device->SetBandwidth(5, 3.0f), S_OK);
  EXPECT_EQ(device->Channel().BandwidthIndex(5), 32);
  device->StepBandwidth(5, 1);
  device->StepBandwidth(5, 1);
  device->StepBandwidth(5, 1);
  EXPECT_EQ(device->Channel().BandwidthIndex(5), 34);
  float octaves = 0;
  device->GetBandwidth(&octaves, 5);
  EXPECT_FLOAT_EQ(octaves, 3.333f);
  EXPECT_EQ(unit.Channel(0).BandwidthIndex(5), 32);
  EXPECT_EQ(device->GetBandwidth(&octaves, 12), -1);
  EXPECT_EQ(device->SetBandwidth(12, 1.0f), -1);
}

TEST_F(AshlyDevice, AnUnansweredUnitIsAskedForBothModelsAndLostAfterThreePolls) {
  unit.SetSilent(true);
  ASSERT_EQ(device->Open("MIDI 1,2,3,4", 0, nullptr), S_OK);
  Run(13000);
  std::vector<int> asked;
  for (const auto& m : unit.Received())
    if (m.size() == kDumpRequestSize) asked.push_back(m[4]);
  ASSERT_GE(asked.size(), 4u);
  EXPECT_EQ(std::vector<int>(asked.begin(), asked.begin() + 4), (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(device->IsDetected(), -1);
  EXPECT_EQ(device->IsProgramPending(), S_OK);
  // A reply nobody asked for is dropped.
  const std::vector<uint8_t> dump = unit.Dump(0);
  MIDIHDR header{};
  header.lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t*>(dump.data()));
  header.dwBytesRecorded = static_cast<DWORD>(dump.size());
  EXPECT_EQ(device->ProcessExclusive(&header), -1);
  EXPECT_EQ(device->IsDetected(), -1);
}

// A unit shown lost: an edit stays in the record and nothing goes out for it, also ticks later; a
// program file recalled fills the record, names the program and goes out as the write message; a
// program on the unit is refused aloud. The unit that answers again is read whole.
TEST_F(AshlyDevice, WithTheUnitLostTheRecordIsTheUsersUntilTheUnitAnswers) {
  unit.Channel(0).graphic[4] = 80;
  OpenAndRead();
  const std::string path = (folder / "home.eqp").string();
  unit.SetSilent(true);
  Run(13000);
  ASSERT_EQ(device->IsDetected(), -1);
  unit.ClearReceived();
  float gain = 0;
  ASSERT_EQ(device->SetGain(4, 6.0f), S_OK);
  ASSERT_EQ(device->StoreToFile(path, ""), 1);
  ASSERT_EQ(device->SetGain(4, -6.0f), S_OK);
  device->EditChannel().mute = true;  // the panel's mute box
  EXPECT_EQ(device->SendMute(), 0);
  Run(10000);
  ASSERT_EQ(device->GetGain(&gain, 4), S_OK);
  EXPECT_FLOAT_EQ(gain, -6.0f);
  EXPECT_TRUE(device->Channel().mute);
  for (const auto& m : unit.Received()) EXPECT_EQ(m.size(), kDumpRequestSize) << "only dump requests go out";

  unit.ClearReceived();
  ASSERT_EQ(device->RecallFromFile(path), 1);
  ASSERT_EQ(device->GetGain(&gain, 4), S_OK);
  EXPECT_FLOAT_EQ(gain, 6.0f);
  char name[80] = "";
  WORD modified = 1;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "home");
  EXPECT_EQ(modified, 0);
  ASSERT_EQ(unit.Received().size(), 1u);
  EXPECT_EQ(unit.Received()[0].size(), kGraphicWriteSize);
  EXPECT_EQ(device->RecallProgram(3), 0);
  EXPECT_EQ(device->StoreProgram(3), 0);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Program 3 could not be recalled: the eqlink27 Graphic does not answer.",
                                                     "Program 3 could not be stored: the eqlink27 Graphic does not answer."}));
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "home");
  EXPECT_EQ(unit.Received().size(), 1u);

  unit.SetSilent(false);
  unit.Channel(0).graphic[4] = 70;
  Run(4000);
  EXPECT_EQ(device->IsDetected(), S_OK);
  EXPECT_EQ(device->Channel().graphic[4], 70);
}

}  // namespace
