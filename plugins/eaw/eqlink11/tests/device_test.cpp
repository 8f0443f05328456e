// The device object against the simulated processor: configuration strings,
// the host's filter calls, the message queue with loss and refusal, and EQ
// program files.
#include <gtest/gtest.h>

#include <eaw_file.h>
#include <eqp_file_io.h>
#include <katesting/dialog_driver.h>
#include <katesting/run_until.h>

#include <cstdio>

#include "eaw_rig.h"

using namespace eaw;

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

std::vector<EqFilterHandle> Handles(CMyeq* device, bool edges) {
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  edges ? device->GetEdges(&handles, &count) : device->GetFilters(&handles, &count);
  return std::vector<EqFilterHandle>(handles, handles + count);
}

std::string Description(CMyeq* device) {
  char text[32] = "";
  device->GetPortDescription(text, sizeof text);
  return text;
}

}  // namespace

TEST(EawDevice, ConfigurationStringsSelectSerialOrMidiAndUnit) {
  CMyeq device;
  struct Case {
    const char* text;
    bool parses;
    const char* after;
  } cases[] = {
      {"COM 2, ID 3", true, "COM 2, ID 3"},
      {"MIDI, ID 16", true, "MIDI, ID 16"},
      {"COM 12, ID 3", false, "MIDI, ID 16"},  // the port is one character
      {"COM 4, ID x", false, "MIDI, ID 16"},   // a failure changes neither mode nor unit
      {"USB, ID 1", false, "MIDI, ID 16"},
      {"COM 1, ID 1", true, "COM 1, ID 1"},
      {"MIDI, ID 99999999999", false, "COM 1, ID 1"},  // beyond an int: refused
      {"MIDI, ID -2147483648", true, "MIDI, ID -2147483648"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(device.ParsePortDescription(c.text), c.parses) << c.text;
    EXPECT_EQ(Description(&device), c.after) << c.text;
  }
  device.ParsePortDescription("MIDI, ID 5");
  char small[10];
  EXPECT_EQ(device.GetPortDescription(small, 10), -1);  // no room for the terminator
  char exact[12];
  EXPECT_EQ(device.GetPortDescription(exact, 11), S_OK);
  EXPECT_STREQ(exact, "MIDI, ID 5");
  EXPECT_EQ(device.GetDefaultPortDescription(exact, 11), -1);
  EXPECT_EQ(device.GetDefaultPortDescription(exact, 12), S_OK);
  EXPECT_STREQ(exact, "COM 1, ID 1");
  EXPECT_EQ(device.Connect("COM 9, ID 2"), S_OK);
  EXPECT_EQ(Description(&device), "COM 9, ID 2");
}

TEST(EawDevice, ReadsTheProcessorAndEditsItsFiltersInItsSteps) {
  EawRig rig;
  EawOutputChannel& out1 = rig.unit.Program().outputs[0];
  out1.bands[0].freq = 200;
  out1.bands[1].freq = 100;
  out1.bands[2].freq = 100;
  out1.bands[3] = {150, 42, 8000, 1, 0};  // a 6 dB low shelf
  out1.hpFreq = 120;
  out1.lpFreq = 110;
  out1.lpShape = 7;
  rig.unit.Program().inputs[1].eqActive = 0;
  ASSERT_TRUE(rig.OpenAndRead("MIDI, ID 1", 2));
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
  EXPECT_EQ(rig.host.statusUpdates > 0, true);
  ASSERT_FALSE(rig.unit.Received().empty());
  EXPECT_EQ(rig.unit.Received()[0], (std::vector<uint8_t>{0xF0, 0x00, 0x01, 0x2A, 0x7F, 0x00, 0x05, 0xF7}));
  DWORD mode = 0;
  rig.device->GetMode(&mode);
  EXPECT_EQ(mode, 2u | 4u);

  // Filters by frequency (equal ones keep their order), edges by their indexes.
  EXPECT_EQ(Handles(rig.device, false), (std::vector<EqFilterHandle>{1, 2, 4, 3, 0}));
  EXPECT_EQ(Handles(rig.device, true), (std::vector<EqFilterHandle>{7, 6}));
  DWORD type = 0;
  ASSERT_EQ(rig.device->GetFilterType(&type, 7), S_OK);
  EXPECT_EQ(type, 0x240004u);
  ASSERT_EQ(rig.device->GetFilterType(&type, 3), S_OK);
  EXPECT_EQ(type, 0x40001u);
  EXPECT_EQ(rig.device->GetFilterType(&type, 5), -1);
  float value = 0;
  EXPECT_EQ(rig.device->GetBandwidth(&value, 3), -1);  // a shelf has none
  ASSERT_EQ(rig.device->GetGain(&value, 3), S_OK);
  EXPECT_NEAR(value, -15.0f, 1e-4);
  EXPECT_EQ(rig.device->GetGain(&value, 6), -1);  // an edge has no gain
  ASSERT_EQ(rig.device->GetFreq(&value, 6), S_OK);
  EXPECT_FLOAT_EQ(value, static_cast<float>(IndexToFreq(120)));

  // Edits from the plot reach the processor as the nearest steps.
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->SetFreq(3, 5000.0f), S_OK);  // a low shelf stops at 2000 Hz
  ASSERT_EQ(rig.device->SetGain(0, -40.0f), S_OK);
  ASSERT_EQ(rig.device->SetBandwidth(0, 0.5f), S_OK);
  ASSERT_EQ(rig.device->StepFreq(7, 1), S_OK);
  EXPECT_EQ(rig.device->SetGain(7, 1.0f), -1);
  EXPECT_EQ(rig.device->SetFreq(5, 100.0f), -1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(out1.bands[3].freq, 171);
  EXPECT_EQ(out1.bands[0].gain, 7892);
  EXPECT_EQ(out1.bands[0].bandwidth, BandwidthToIndex(0.5, -30.0));
  EXPECT_EQ(out1.lpFreq, 111);
  EXPECT_EQ(rig.Types(), (std::vector<int>{0x02, 0x02, 0x08}));  // the second band-0 change rode on the first
  char name[32];
  WORD modified = 0;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "<No Memory>");
  EXPECT_EQ(modified, 1);

  // Flattening puts every flat band at its octave with half an octave.
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->FlattenAll(), S_OK);
  ASSERT_TRUE(rig.Settle());
  const int octaves[5] = {27, 51, 75, 99, 123};
  for (int b = 0; b < 5; ++b) {
    EXPECT_EQ(out1.bands[b].gain, kZeroGain) << b;
    EXPECT_EQ(out1.bands[b].type, 0) << b;
    EXPECT_EQ(out1.bands[b].freq, octaves[b]) << b;
    EXPECT_EQ(out1.bands[b].bandwidth, 42) << b;
  }

  // Input B: six bands, no edges, its bypass marks every band's type.
  ASSERT_EQ(rig.device->SetMinorDevice(1), S_OK);
  rig.Run(500);
  EXPECT_EQ(Handles(rig.device, false).size(), 6u);
  EXPECT_TRUE(Handles(rig.device, true).empty());
  ASSERT_EQ(rig.device->GetFilterType(&type, 0), S_OK);
  EXPECT_EQ(type, 0x80010000u);
  EXPECT_EQ(rig.device->SetMinorDevice(10), -1);
  EXPECT_EQ(rig.device->SetMinorDevice(255), S_OK);
  BYTE channel = 0;
  rig.device->GetMinorDevice(&channel);
  EXPECT_EQ(channel, 1);
}

TEST(EawDevice, LocalDragsAndAClosedDeviceSendNothing) {
  EawRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  rig.device->SetLocal(1);
  EXPECT_EQ(rig.device->SendFilter(0), -1);
  EXPECT_EQ(rig.device->FlattenFilter(0), -1);
  rig.device->SetLocal(0);
  EXPECT_EQ(rig.device->SendFilter(0), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.Types(), (std::vector<int>{0x02}));

  // After Close the MIDI block is gone: a change waits in the queue until the device is opened again.
  rig.device->Close();
  rig.unit.ClearReceived();
  EXPECT_EQ(rig.device->SetGain(0, 3.0f), S_OK);
  rig.Run(1000);
  EXPECT_TRUE(rig.unit.Received().empty());
  EXPECT_EQ(rig.device->Queue().Records().size(), 1u);
  EXPECT_EQ(rig.device->IsActive(), -1);
}

TEST(EawDevice, LostProcessorIsReadAgainBeforeQueuedChanges) {
  EawRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  float before = 0, gain = 0;
  ASSERT_EQ(rig.device->GetGain(&before, 0), S_OK);

  // Silent: the change goes out five times, is dropped, and the device counts as lost; the change
  // it never took goes back to the processor's value.
  rig.unit.SetSilent(true);
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->SetGain(0, 6.0f), S_OK);
  rig.Run(1000);
  EXPECT_EQ(rig.Types(), (std::vector<int>{2, 2, 2, 2, 2}));
  EXPECT_EQ(rig.device->IsDetected(), -1);
  EXPECT_EQ(rig.device->IsProgramPending(), S_OK);
  ASSERT_EQ(rig.device->GetGain(&gain, 0), S_OK);
  EXPECT_EQ(gain, before);

  // A refusal: the processor has to be read before anything else goes out,
  // however many changes wait. The changes stay in the model meanwhile.
  rig.unit.SetSilent(false);
  rig.unit.SetRefusing(true);
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->SetGain(1, 6.0f), S_OK);
  rig.Run(200);
  EXPECT_EQ(rig.Types(), (std::vector<int>{0x02}));
  rig.device->SetGain(2, 6.0f);
  rig.device->SetGain(3, 6.0f);
  rig.Run(2000);
  ASSERT_GT(rig.Types().size(), 2u);
  for (size_t i = 1; i < rig.Types().size(); ++i) EXPECT_EQ(rig.Types()[i], 0x05) << i;
  EXPECT_EQ(rig.device->IsDetected(), -1);
  for (int band = 2; band < 4; ++band) {
    ASSERT_EQ(rig.device->GetGain(&gain, band), S_OK);
    EXPECT_EQ(gain, 6.0f) << band;
  }

  rig.unit.SetRefusing(false);
  rig.unit.ClearReceived();
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
  ASSERT_GE(rig.Types().size(), 3u);
  EXPECT_EQ(rig.Types()[0], 0x05);
  EXPECT_EQ(rig.unit.Program().outputs[0].bands[2].gain, 8252);
  EXPECT_EQ(rig.unit.Program().outputs[0].bands[3].gain, 8252);
}

// With no processor found the program is the user's: a change waits in the model and only program
// requests go out, also long after; a program file recalled fills the model and names it. Once the
// processor answers with a dump, what waited goes to it and it is read again.
TEST(EawDevice, WithNoProcessorFoundChangesAndFilesWaitForItsFirstDump) {
  ASSERT_TRUE(kHeadless);
  EawRig rig;
  katesting::ModalHandlers notes;
  notes.on(136, [](HWND note) { katesting::PressButton(note, IDOK); });
  const std::string path = rig.registry.folder() + "/home.eqp";
  rig.unit.SetSilent(true);
  ASSERT_EQ(rig.device->Open("MIDI, ID 1", 2, nullptr), S_OK);
  rig.Run(12000);
  ASSERT_EQ(rig.device->IsDetected(), -1);
  ASSERT_EQ(rig.device->SetGain(0, 6.0f), S_OK);
  ASSERT_EQ(rig.device->StoreToFile(path, ""), 1);
  ASSERT_EQ(rig.device->SetGain(0, -6.0f), S_OK);
  rig.Run(30000);
  float gain = 0;
  ASSERT_EQ(rig.device->GetGain(&gain, 0), S_OK);
  EXPECT_EQ(gain, -6.0f);
  ASSERT_FALSE(rig.Types().empty());
  for (size_t i = 0; i < rig.Types().size(); ++i) EXPECT_EQ(rig.Types()[i], 0x05) << i;

  ASSERT_EQ(rig.device->RecallFromFile(path), 1);
  ASSERT_EQ(rig.device->GetGain(&gain, 0), S_OK);
  EXPECT_EQ(gain, 6.0f);
  char name[32];
  WORD modified = 1;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "home");
  EXPECT_EQ(modified, 0);
  EXPECT_TRUE(rig.host.messages.empty());

  rig.unit.SetSilent(false);
  ASSERT_TRUE(katesting::RunRigUntil(rig, [&] {
    return rig.device->IsDetected() == S_OK && rig.device->Queue().Records().empty() &&
           rig.unit.Program().outputs[0].bands[0].gain == 8252;
  }, 60000));
  ASSERT_EQ(rig.device->GetGain(&gain, 0), S_OK);
  EXPECT_EQ(gain, 6.0f);
}

TEST(EawDevice, ChangesMadeWhileTheProgramIsReadAreKept) {
  EawRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.Program().outputs[0].bands[0].freq = 60;
  ASSERT_EQ(rig.device->RequestProgram(), S_OK);  // in flight now
  ASSERT_EQ(rig.device->SetGain(1, -6.0f), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->Model().outputs[0].bands[1].gain, 8132);
  EXPECT_EQ(rig.unit.Program().outputs[0].bands[1].gain, 8132);
  // The program is read again after the change: the processor's own change arrives then.
  EXPECT_EQ(rig.device->Model().outputs[0].bands[0].freq, 60);
}

TEST(EawDevice, ProgramFilesStoreAndRecallTheWholeProcessor) {
  ASSERT_TRUE(kHeadless);
  EawRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  rig.device->SetChannelDelay(2, 480);
  rig.device->SetLimiter(CMyeq::Limiter::kRatio, 9, 0);
  ASSERT_TRUE(rig.Settle());
  const std::string path = rig.registry.folder() + "/Hall.eqp";
  ASSERT_EQ(rig.device->StoreToFile(path, ""), 1);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plugin::ReadEqpFile(path, 2000, &bytes));
  ASSERT_EQ(bytes.size(), kFileSize);
  EawModel stored;
  std::string comment;
  ASSERT_EQ(ReadEawFile(bytes.data(), bytes.size(), &stored, &comment), FileCheck::kOk);
  EXPECT_EQ(comment, "Hall");
  EXPECT_EQ(stored.outputs[0].delay, 480u);
  EXPECT_FALSE(rig.device->Modified());
  EXPECT_EQ(rig.device->LastFolder(), rig.registry.folder());

  // Someone else's program file is refused with a message.
  std::vector<uint8_t> other = bytes;
  other[4] = 'S';
  const std::string otherPath = rig.registry.folder() + "/other.eqp";
  ASSERT_TRUE(plugin::WriteEqpFile(otherPath, other));
  EXPECT_EQ(rig.device->RecallFromFile(otherPath), 0);
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0], "\"" + otherPath + "\" is not a EAW file.");

  // Recalling: the note once (then not again when asked so), the model, and
  // the whole program sent with the switches first.
  rig.unit.Program().outputs[0].delay = 0;
  rig.unit.Program().outputs[7].ratio = 127;
  rig.device->SetChannelDelay(2, 10);
  ASSERT_TRUE(rig.Settle());
  katesting::ModalHandlers modals;
  int notes = 0;
  modals.on(136, [&](HWND note) {
    ++notes;
    CheckDlgButton(note, 1012, BST_CHECKED);
    katesting::PressButton(note, IDOK);
  });
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->RecallFromFile(path), 1);
  EXPECT_EQ(notes, 1);
  EXPECT_TRUE(rig.device->NoLoadTime());
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.Types(), (std::vector<int>{0x07, 0x01, 0x01}));
  EXPECT_EQ(rig.unit.Program().outputs[0].delay, 480u);
  EXPECT_EQ(rig.unit.Program().outputs[7].ratio, 0);
  EXPECT_FALSE(rig.device->Modified());
  char name[32];
  WORD modified = 1;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Hall");
  EXPECT_EQ(modified, 0);
  ASSERT_EQ(rig.device->RecallFromFile(path), 1);
  EXPECT_EQ(notes, 1);
  std::remove(path.c_str());
  std::remove(otherPath.c_str());
}
