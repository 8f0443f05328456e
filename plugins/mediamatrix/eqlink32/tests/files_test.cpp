// EQ program files through the device object: stored byte for byte, recalled
// into the block, refused with the right message and nothing changed.
#include <gtest/gtest.h>

#include <mm_file.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "mm_rig.h"

namespace {

// A file that cannot be opened gives an empty vector instead of an error, so the callers'
// comparisons have to catch it.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// a recall reads it. An existing file is replaced.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

class MmFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X's, so this has to be a writable array, not a
    // pointer to a literal.
    char pattern[] = "/tmp/mmfilesXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    ASSERT_TRUE(rig.OpenAndRead(1));
  }
  void TearDown() override {
    // rmdir removes only an empty folder, so a file that a new test leaves here must be added to
    // this list.
    for (const char* name : {"/hall.eqp", "/other.eqp"}) std::remove((folder + name).c_str());
    rmdir(folder.c_str());
  }
  std::string ProgramName(WORD* modified) {
    char name[96];
    device.GetProgramName(name, sizeof name, modified);
    return name;
  }

  MmRig rig;
  // Bound to the rig's device during construction, so rig has to stay declared before it.
  CMyeq& device = *rig.device;
  std::string folder;
};

TEST_F(MmFiles, StoredByteForByteAndRecalledIntoTheBlock) {
  device.SetGain(2, 4.5f);
  const std::string path = folder + "/hall.eqp";
  ASSERT_TRUE(device.StoreToFile(path, "Hall"));
  const std::vector<uint8_t> bytes = ReadAll(path);
  EXPECT_EQ(bytes, mm::EncodeProgramFile(device.Model(), "Hall"));
  ASSERT_EQ(bytes.size(), 436u);
  EXPECT_EQ(bytes[106], 'a');
  // Starts as the opposite of the expected value, so the check fails if the call leaves it
  // untouched.
  WORD modified = 1;
  EXPECT_EQ(ProgramName(&modified), "Hall");
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(device.LastFolder(), folder);

  // Changed on the block, then recalled: every control goes out again.
  device.SetGain(2, 0.0f);
  ASSERT_EQ(ProgramName(&modified), "Hall");
  EXPECT_EQ(modified, 1);
  rig.TakeReceived();
  ASSERT_TRUE(device.RecallFromFile(path));
  // Four filters with four sets each make the 16; the other 5 go to the controls of the block as a
  // whole.
  EXPECT_EQ(rig.TakeReceived().size(), 5u + 16u);
  // Filters are lettered from 'k', so filter 2 is 'm'.
  EXPECT_EQ(rig.unit.Value('b', '3', 'm'), mm::LevelToCode(4.5, rig.Type('a')));
  EXPECT_EQ(ProgramName(&modified), "Hall");
  EXPECT_EQ(modified, 0);

  // A file stored from another block of the type goes to this block.
  std::vector<uint8_t> moved = bytes;
  // Byte 156 holds the ID of the block the program was stored from. The recall must send to the
  // open block, a3, and keep '3' in the model instead of taking over the '9'.
  moved[156] = '9';
  WriteAll(folder + "/other.eqp", moved);
  rig.TakeReceived();
  ASSERT_TRUE(device.RecallFromFile(folder + "/other.eqp"));
  EXPECT_EQ(rig.TakeReceived().front().substr(0, 4), "Z#a3");
  EXPECT_EQ(device.Model().unitId, '3');
}

TEST_F(MmFiles, ForeignFilesAreRefusedAndNothingChanges) {
  const std::string path = folder + "/other.eqp";
  mm::ModelImage graphic;
  graphic.typeChar = 'g';
  std::vector<uint8_t> good = mm::EncodeProgramFile(device.Model(), "x");
  struct Case {
    std::vector<uint8_t> bytes;
    std::string message;
  } cases[] = {
      {mm::EncodeProgramFile(graphic, "x"), "\"" + path + "\" is not a program for the current device type."},
      {good, "Unknown version (2)"},
      {good, "\"" + path + "\" is not a MediaMatrix file."},
      {std::vector<uint8_t>(good.begin(), good.begin() + 300), "\"" + path + "\" is not a MediaMatrix file."},
  };
  cases[1].bytes[24] = 2;
  // Twelve bytes cover all of "MediaMatrix" and its terminating zero, the last of them being the
  // literal's own terminator.
  std::copy_n("DFR11EQ\0\0\0\0", 12, cases[2].bytes.begin() + 4);
  // Taken once before the loop, so a change made by one refused file would also show in the cases
  // after it.
  const auto model = device.Model().Encode();
  for (const Case& c : cases) {
    WriteAll(path, c.bytes);
    rig.host.messages.clear();
    rig.TakeReceived();
    EXPECT_FALSE(device.RecallFromFile(path));
    EXPECT_EQ(rig.host.messages, std::vector<std::string>{c.message});
    EXPECT_TRUE(rig.TakeReceived().empty());
    EXPECT_EQ(device.Model().Encode(), model);
    WORD modified = 0;
    EXPECT_EQ(ProgramName(&modified), "<No Program>");
    EXPECT_EQ(device.LastFolder(), "");
  }
  EXPECT_FALSE(device.RecallFromFile(folder + "/missing.eqp"));
}

// A program recalled to a block that stopped answering is sent and not taken: refused aloud, the model
// and the name stay the block's. Once the block is found gone the program fills the model and names it,
// and nothing is sent (so the answer is 0, and nothing is said).
TEST_F(MmFiles, AProgramNotTakenIsRefusedOneForABlockFoundGoneFillsTheModel) {
  const std::string path = folder + "/hall.eqp";
  device.SetGain(2, 4.5f);
  ASSERT_TRUE(device.StoreToFile(path, "Hall"));
  // Moves the block away from the stored 4.5 dB and marks the program modified, so a recall that
  // took effect would show in both the model and the flag.
  device.SetGain(2, -2.0f);
  rig.unit.SetSilent(true);
  const auto model = device.Model().Encode();
  rig.host.messages.clear();
  // The recall answers false here and again once the block is gone, so the message, the model and
  // the modified flag are what tell the two outcomes apart.
  EXPECT_FALSE(device.RecallFromFile(path));
  EXPECT_EQ(rig.host.messages,
            std::vector<std::string>{"The program could not be sent: the MediaMatrix does not answer."});
  EXPECT_EQ(device.Model().Encode(), model);
  WORD modified = 0;
  EXPECT_EQ(ProgramName(&modified), "Hall");
  EXPECT_EQ(modified, 1);

  // Gives the device time to find the silent block gone, which the recall below depends on.
  rig.Run(1000);
  ASSERT_NE(device.IsDetected(), S_OK);
  rig.host.messages.clear();
  // Drops what was sent up to now, so the empty check after the recall covers that call alone.
  rig.TakeReceived();
  EXPECT_FALSE(device.RecallFromFile(path));
  EXPECT_TRUE(rig.host.messages.empty());
  EXPECT_TRUE(rig.TakeReceived().empty());
  float gain = 0;
  ASSERT_EQ(device.GetGain(&gain, 2), S_OK);
  // The gain is kept as a whole-number code, so it reads back close to 4.5 and not exactly.
  EXPECT_NEAR(gain, 4.5f, 0.01f);
  EXPECT_EQ(ProgramName(&modified), "Hall");
  EXPECT_EQ(modified, 0);
}

TEST_F(MmFiles, AFailedStoreSaysSoAndKeepsTheProgramModified) {
  device.SetGain(0, 3.0f);
  EXPECT_FALSE(device.StoreToFile(folder + "/no/such/folder/x.eqp", "Hall"));
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_NE(rig.host.messages[0].find("could not be written"), std::string::npos);
  // The name shows that the failed store did not adopt "Hall"; the flag is still set from the gain
  // edit above.
  WORD modified = 0;
  EXPECT_EQ(ProgramName(&modified), "<No Program>");
  EXPECT_EQ(modified, 1);
}

}  // namespace
