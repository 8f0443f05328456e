// The device object against the simulated system: configuration strings and
// the device list, the full read with its exact commands, minor devices,
// writes from the host's filter slots and the panel's controls, the read
// cycle, loss and return of the system.
#include <gtest/gtest.h>

#include "mm_rig.h"

namespace {

class MmDevice : public ::testing::Test {
protected:
  MmRig rig;
  CMyeq& device = *rig.device;
};

TEST_F(MmDevice, ConfigurationStringsAreParsedAndBounded) {
  struct Case {
    const char* text;
    bool parses;
    int port;
    long baud;
    size_t devices;
  } cases[] = {
      {"COM 3,BAUD 19200,0", true, 3, 19200, 0},
      {"COM 3,BAUD 19200", false, 3, 19200, 0},
      {"COM 2,BAUD 9600,1,Stage,a,3", true, 2, 9600, 1},
      {"COM 2,BAUD 9600,2,Stage,a,3", false, 2, 9600, 1},          // stops inside the list
      {"COM 2,BAUD 9600,1,A name of twenty chr,a,3", false, 2, 9600, 0},  // longer than 19
      {"COM 2,BAUD 9600,1,Stage,a,x", false, 2, 9600, 0},          // x is no unit ID
      {"COM 2,BAUD 9600,1,Stage,,3", false, 2, 9600, 0},
      {"COM 2,BAUD 9600,99999", false, 2, 9600, 0},
      {"COM 2,BAUD ,0", false, 2, 9600, 0},
      {"MIDI 1, Mono", false, 2, 9600, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(device.ParsePort(c.text), c.parses) << c.text;
    EXPECT_EQ(device.PortNumber(), c.port) << c.text;
    EXPECT_EQ(device.BaudRate(), c.baud) << c.text;
    EXPECT_EQ(device.Devices().size(), c.devices) << c.text;
  }
  ASSERT_TRUE(device.ParsePort("COM 1,BAUD 38400,2,Stage,a,3,Balcony,b,4"));
  char text[64];
  ASSERT_EQ(device.GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 1,BAUD 38400,2,Stage,a,3,Balcony,b,4");
  strcpy(text, "unchanged");
  EXPECT_EQ(device.GetPortDescription(text, 10), -1);
  EXPECT_STREQ(text, "unchanged");
  ASSERT_EQ(device.GetDefaultPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 1,BAUD 38400,0");
}

TEST_F(MmDevice, OpenReadsTheChosenBlockWithItsCommands) {
  rig.unit.SetValue('h', '4', '5', static_cast<uint16_t>(mm::LevelToCode(6.0, rig.Type('g'))));
  ASSERT_EQ(device.Open(MmRig::kConfig, 2, nullptr), S_OK);
  EXPECT_EQ(device.IsDetected(), S_OK);
  EXPECT_NE(device.IsProgramPending(), S_OK);
  BYTE minor = 0;
  device.GetMinorDevice(&minor);
  EXPECT_EQ(minor, 2);
  EXPECT_EQ(device.CurrentType().typeChar, 'g');
  EXPECT_EQ(device.Model().unitId, '4');
  // The graphic block: gain, mute, symmetric, EQ bypass, then its 31 levels; read at the port's
  // opening and again by the identity request.
  const std::vector<std::string> received = rig.TakeReceived();
  ASSERT_EQ(received.size(), 2u * 35u);
  EXPECT_EQ(std::vector<std::string>(received.begin(), received.begin() + 6),
            (std::vector<std::string>{"I#g40.", "I#g41.", "I#g42.", "I#i40.", "I#h40.", "I#h41."}));
  EXPECT_EQ(received[34], "I#h4u.");
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device.GetFilters(&handles, &count);
  EXPECT_EQ(count, 31u);
  float value = 0;
  ASSERT_EQ(device.GetGain(&value, 5), S_OK);
  EXPECT_NEAR(value, 6.0f, 0.001f);
  ASSERT_EQ(device.GetFreq(&value, 5), S_OK);
  EXPECT_FLOAT_EQ(value, 50.0f);
  ASSERT_EQ(device.GetBandwidth(&value, 5), S_OK);
  EXPECT_FLOAT_EQ(value, 0.33f);
  EXPECT_EQ(device.GetFreq(&value, 31), -1);
  EXPECT_EQ(device.SetFreq(5, 100.0f), -1);  // a graphic type's frequencies are fixed

  // Another listed block, and ids that name none.
  EXPECT_EQ(device.SetMinorDevice(1), S_OK);
  EXPECT_EQ(device.CurrentType().typeChar, 'a');
  EXPECT_EQ(device.Model().unitId, '3');
  EXPECT_EQ(device.IsDetected(), S_OK);
  EXPECT_EQ(device.SetMinorDevice(3), -1);
  EXPECT_EQ(device.SetMinorDevice(255), S_OK);
  EXPECT_EQ(device.CurrentType().typeChar, 'a');
  EqFilterHandle* edges = nullptr;
  device.GetEdges(&edges, &count);
  EXPECT_EQ(count, 0u);
}

TEST_F(MmDevice, EditsGoOutAsSetsAndAreReadBack) {
  ASSERT_TRUE(rig.OpenAndRead(1));
  rig.TakeReceived();
  const int levelCode = mm::LevelToCode(-6.0, rig.Type('a'));
  ASSERT_EQ(device.SetGain(1, -6.0f), S_OK);
  std::vector<std::string> received = rig.TakeReceived();
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0].substr(0, 5), "Z#b31");
  EXPECT_EQ(received[1].substr(0, 5), "Z#b3b");
  char level[16];
  snprintf(level, sizeof level, "Z#b3l%.4x.", levelCode);
  EXPECT_EQ(received[2], level);
  EXPECT_EQ(received[3], "Z#c320000.");
  EXPECT_EQ(rig.unit.Value('b', '3', 'l'), levelCode);
  EXPECT_EQ(device.PollTimer(), 250);
  WORD modified = 0;
  char name[32];
  device.GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "<No Program>");
  EXPECT_EQ(modified, 1);

  // 250 ms later the block is read again.
  rig.Run(250);
  EXPECT_EQ(rig.TakeReceived().size(), 5u + 16u);

  // The block's gain: -8 dB is code 16383 with a maximum gain of 12 dB.
  device.SetOutputGain(-8.0);
  EXPECT_EQ(rig.TakeReceived(), std::vector<std::string>{"Z#a303fff."});
  device.ToggleSwitch(&mm::ModelImage::mute);
  EXPECT_EQ(rig.TakeReceived(), std::vector<std::string>{"Z#a317fff."});
  device.SetDelayMs(500);
  EXPECT_EQ(rig.TakeReceived(), std::vector<std::string>{"Z#a334000."});
  device.ToggleSwitch(&mm::ModelImage::symmetric);  // the type has none: nothing goes out
  EXPECT_TRUE(rig.TakeReceived().empty());

  // Steps and flattening.
  ASSERT_EQ(device.StepGain(1, 1), S_OK);
  float value = 0;
  device.GetGain(&value, 1);
  EXPECT_NEAR(value, -5.5f, 0.001f);
  ASSERT_EQ(device.FlattenFilter(1), S_OK);
  EXPECT_EQ(rig.unit.Value('b', '3', 'l'), 16383);
  EXPECT_EQ(device.FlattenFilter(4), -1);

  // While local, or with a refused set, nothing changes the result rules.
  device.SetLocal(1);
  EXPECT_EQ(device.SendFilter(0), -1);
  device.SetLocal(0);
  EXPECT_EQ(device.SendFilter(0), S_OK);
}

TEST_F(MmDevice, LossAndReturnOfTheSystem) {
  ASSERT_TRUE(rig.OpenAndRead(1));
  const int titles = rig.host.titleUpdates;
  rig.unit.SetSilent(true);
  rig.Run(10000);
  EXPECT_NE(device.IsDetected(), S_OK);
  EXPECT_EQ(device.IsProgramPending(), S_OK);
  EXPECT_GT(rig.host.titleUpdates, titles);
  EXPECT_EQ(device.SendFilter(0), -1);
  rig.unit.SetSilent(false);
  // Found at the next poll, or at a later one where the system's own thread answered too late.
  rig.Run(10000);
  for (int poll = 0; poll < 4 && device.IsDetected() != S_OK; ++poll) rig.Run(10000);
  EXPECT_EQ(device.IsDetected(), S_OK);
  EXPECT_GT(rig.host.titleUpdates, titles + 1);
  // A port that cannot be opened: the block is not detected.
  ASSERT_EQ(device.Connect("COM 7,BAUD 38400,1,Stage,a,3"), S_OK);
  EXPECT_NE(device.IsDetected(), S_OK);
}

// With no block found the model is the user's: an edit is kept (answered -1), nothing but queries goes
// out and nothing goes back at the polls; once the block answers it is read whole.
TEST_F(MmDevice, WithNoBlockFoundAnEditIsTheUsersUntilTheBlockIsRead) {
  rig.unit.SetSilent(true);
  ASSERT_EQ(device.Open(MmRig::kConfig, 1, nullptr), S_OK);
  ASSERT_NE(device.IsDetected(), S_OK);
  rig.TakeReceived();
  float set = 0, now = 0;
  EXPECT_EQ(device.SetGain(2, 4.5f), -1);
  ASSERT_EQ(device.GetGain(&set, 2), S_OK);
  EXPECT_NEAR(set, 4.5f, 0.6f);
  rig.Run(21000);
  ASSERT_EQ(device.GetGain(&now, 2), S_OK);
  EXPECT_EQ(now, set);
  for (const std::string& command : rig.TakeReceived()) EXPECT_NE(command[0], 'Z') << command;

  rig.unit.SetSilent(false);
  for (int poll = 0; poll < 6 && device.IsDetected() != S_OK; ++poll) rig.Run(10000);
  ASSERT_EQ(device.IsDetected(), S_OK);
  ASSERT_EQ(device.GetGain(&now, 2), S_OK);
  EXPECT_NE(now, set);  // the block's own value: it took nothing
}

// A system that keeps sending its answer to an earlier command (here to the
// other block) and never the one asked for: the read gives up once the
// command's time-out has gone by on the manual clock, which moves as the
// plug-in looks at it, while the line is still busy.
TEST_F(MmDevice, AnswersToEarlierCommandsHoldACommandNoLongerThanItsTimeOut) {
  ASSERT_TRUE(rig.OpenAndRead(1));
  rig.serial.RepeatReplyFromNextCommand("J#g41ffff.", 30000);
  W32ClockSetStepPerRead(1);
  const DWORD start = GetTickCount();
  const bool read = device.ReadAllControls();
  const DWORD spent = GetTickCount() - start;
  W32ClockSetStepPerRead(0);
  EXPECT_TRUE(rig.serial.Repeating()) << "the read ended only when the line fell quiet";
  rig.serial.StopRepeating();
  EXPECT_FALSE(read);
  EXPECT_LE(spent, 510u);  // the port's read time-out of 500 ms, and the few looks at the clock around it
  EXPECT_NE(device.IsDetected(), S_OK);
}

}  // namespace
