// The device base of linked units: the life slots it answers for a device,
// the modified mark against the snapshot, and EQ program files written whole
// and refused by name.
#include <gtest/gtest.h>

#include <connected_device.h>
#include <fake_eq_host.h>
#include <katesting/temp_registry.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

const plugin::DeviceIdentity kNames = {"Maker Model", "Model", "1.0"};
// The last text is the one that the refusal message names: "is not a Model file."
const plugin::ProgramFileForm kFiles = {{}, 8, "Model"};

// A device whose program is one number; it records what the base asks of it.
class TestDevice final : public plugin::ConnectedDevice {
public:
  // The flag is handed over by address under the key "nonote", so the base can save and load it
  // without knowing this class. The second constructor argument is the name shown until a program
  // is named.
  TestDevice() : ConnectedDevice(kNames, "<No Memory>") { KeepFlag("nonote", &noNote); }

  void SendIdRequest() override { asked.push_back("id"); }
  void RequestMemoryNames() override { asked.push_back("names"); }

  // A program file: the header's first byte is the program.
  int StoreToFile(const std::string& path, const std::string& comment) override {
    // The whole content is one byte, the low 8 bits of program.
    return StoreProgramAs(path, {static_cast<uint8_t>(program)}, ProgramNameOf(path, comment)) ? 1 : 0;
  }
  // The parser accepts exactly one byte and writes to a local, so a refused file leaves program,
  // name and snapshot as they were.
  int RecallFromFile(const std::string& path) override {
    int read = 0;
    plugin::ProgramFileForm form = kFiles;
    form.sayUnreadable = sayUnreadable;
    if (!ReadProgramFrom(path, form, [&](const std::vector<uint8_t>& bytes) {
          if (bytes.size() != 1) return false;
          read = bytes[0];
          return true;
        }))
      return 0;
    program = read;
    m_programName = ProgramNameOf(path, "");
    // Taken after program is set, because CopySnapshot copies it; the other way round the recalled
    // program would count as modified.
    TakeSnapshot();
    return 1;
  }

  // Sets the active flag directly, so that a test can have an open device without a link.
  void Open() { m_active = true; }
  bool OpenOn(DWORD minorId) { return TakeOpeningChannel(minorId); }
  int Channel() const { return m_minorDevice; }
  void KeepOnlyTheEqWindowPlace() { m_keptPlaces = KeptPlaces::kMain; }
  void ProgramRead() { m_programPending = false; }
  // Adds " *" when the base reports the program as changed, so one comparison checks both name and
  // mark.
  std::string Name() {
    bool changed = false;
    std::string name = ProgramName(&changed);
    return name + (changed ? " *" : "");
  }
  using ConnectedDevice::RecallFromFile;
  using ConnectedDevice::StoreToFile;

  int program = 0;
  int snapshot = 0;
  bool sayUnreadable = false;
  bool noNote = false;
  std::vector<std::string> asked;
  std::vector<uint8_t> received;

protected:
  // The hooks write a word each into the same list as SendIdRequest and RequestMemoryNames, so a
  // test can compare the order of the base's calls as well as their presence.
  void StopRequests() override { asked.push_back("cancel"); }
  void ReopenLink(const char* config) override { asked.push_back(std::string("link ") + config); }
  void ReadUnitProgram() override { asked.push_back("program"); }
  void CloseLink() override { asked.push_back("close"); }
  void ResetModel() override { asked.push_back("reset"); }
  int ProcessMessage(const uint8_t* bytes, size_t size) override {
    received.assign(bytes, bytes + size);
    // A message of a single byte is refused, which gives the tests a way to see the parser's
    // answer passed on.
    return size > 1;
  }
  void CopySnapshot() override { snapshot = program; }
  bool DiffersFromSnapshot() const override { return program != snapshot; }
  std::string DefaultPortDescription() const override { return "COM 1"; }
  // The channels run from 1 to 3, both ends included; the opening test relies on these bounds.
  BYTE FirstMinorDevice() const override { return 1; }
  BYTE LastMinorDevice() const override { return 3; }
};

// Each test gets its own host and device. The folder name carries the process id, so that test
// processes running side by side do not share files.
class ConnectedDeviceTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The fixture's own reference, given back by Release in TearDown. That happens before host_ is
    // destroyed, which matters because the fake host does not count references and cannot keep
    // itself alive for the device.
    device_.AddRef();
    device_.Init(&host_, 7);
  }
  void TearDown() override {
    device_.Release();
    std::filesystem::remove_all(folder_);
  }

  std::string PathOf(const std::string& name) {
    // Made at the first path asked for, so a test without files leaves the disk alone.
    std::filesystem::create_directories(folder_);
    return (folder_ / name).string();
  }

  FakeEqHost host_;
  TestDevice& device_ = *new TestDevice;
  std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                  ("connected_device_test_" + std::to_string(::getpid()));
};

TEST_F(ConnectedDeviceTest, LifeSlotsFollowTheDevicesStateAndHooks) {
  // Before Open the device answers -1, and RequestId must not reach any hook.
  EXPECT_EQ(device_.IsActive(), -1);
  EXPECT_EQ(device_.RequestId(), -1);
  EXPECT_TRUE(device_.asked.empty());
  device_.Open();
  EXPECT_EQ(device_.IsActive(), S_OK);
  EXPECT_EQ(device_.RequestId(), S_OK);
  EXPECT_EQ(device_.asked, (std::vector<std::string>{"id", "names"}));

  // A change of channel reads the unit again; closing cancels before the link closes.
  device_.asked.clear();
  device_.SetMinorDevice(1);
  EXPECT_EQ(device_.Close(), S_OK);
  EXPECT_EQ(device_.asked, (std::vector<std::string>{"reset", "id", "cancel", "close"}));
  device_.asked.clear();
  EXPECT_EQ(device_.CancelRequests(), S_OK);
  EXPECT_EQ(device_.RequestProgram(), S_OK);
  EXPECT_EQ(device_.asked, (std::vector<std::string>{"cancel", "program"}));
  // A new configuration reopens the link before the model is reset and the unit asked again.
  device_.asked.clear();
  EXPECT_EQ(device_.Connect("COM 2"), S_OK);
  EXPECT_EQ(device_.asked, (std::vector<std::string>{"link COM 2", "reset", "id"}));

  // Pending until read; never in the second mode.
  EXPECT_EQ(device_.IsProgramPending(), S_OK);
  device_.SetMode(kEqModeOnline | 0x1);
  EXPECT_EQ(device_.IsProgramPending(), -1);
  // The second mode is left before the program is marked as read, so the -1 that follows can come
  // only from the cleared pending flag.
  device_.SetMode(kEqModeOnline);
  device_.ProgramRead();
  EXPECT_EQ(device_.IsProgramPending(), -1);
}

TEST_F(ConnectedDeviceTest, OpeningTakesOneOfTheDevicesChannelsOrKeepsTheCurrentOne) {
  struct Case {
    DWORD minorId;
    bool taken;
    int channel;
  };
  // The cases share one device and build on each other: the third leaves channel 3, and
  // kMinorDeviceWhole is accepted but keeps it. 0 and 4 lie just outside the range. 0x102 would
  // pass as channel 2 if it were cut to a byte, so the check must see the full number.
  for (const Case& c : {Case{2, true, 2}, Case{1, true, 1}, Case{3, true, 3}, Case{kMinorDeviceWhole, true, 3},
                        Case{0, false, 3}, Case{4, false, 3}, Case{0x102, false, 3}}) {
    SCOPED_TRACE(c.minorId);
    EXPECT_EQ(device_.OpenOn(c.minorId), c.taken);
    EXPECT_EQ(device_.Channel(), c.channel);
  }
}

TEST_F(ConnectedDeviceTest, ExclusiveMessagesReachTheParserWithinTheirBuffer) {
  char data[4] = {1, 2, 3, 4};
  MIDIHDR header{};
  EXPECT_EQ(device_.ProcessExclusive(nullptr), -1);
  EXPECT_EQ(device_.ProcessExclusive(&header), -1);  // no buffer
  header.lpData = data;
  header.dwBufferLength = 3;
  // The recorded length is limited to the buffer length, so the fourth byte of data must not
  // arrive.
  header.dwBytesRecorded = 4;  // more than the buffer holds
  EXPECT_EQ(device_.ProcessExclusive(&header), S_OK);
  EXPECT_EQ(device_.received, (std::vector<uint8_t>{1, 2, 3}));
  header.dwBytesRecorded = 1;
  EXPECT_EQ(device_.ProcessExclusive(&header), -1);  // refused by the parser
}

TEST_F(ConnectedDeviceTest, ModifiedMarkFollowsTheSnapshotAndTellsTheHostOfChanges) {
  EXPECT_EQ(device_.Name(), "<No Memory>");
  device_.program = 3;
  // 3 against the snapshot's 0 sets the mark, and the host is told once.
  device_.UpdateModified();
  EXPECT_EQ(device_.Name(), "<No Memory> *");
  EXPECT_EQ(host_.statusUpdates, 1);
  device_.UpdateModified();  // no change: the host hears nothing
  EXPECT_EQ(host_.statusUpdates, 1);
  // The snapshot becomes 3, which clears the mark and brings the host's count to 2.
  device_.TakeSnapshot();  // always told
  EXPECT_EQ(device_.Name(), "<No Memory>");
  EXPECT_EQ(host_.statusUpdates, 2);
  EXPECT_FALSE(device_.Modified());
}

TEST_F(ConnectedDeviceTest, ProgramFilesAreNamedByCommentOrTitleAndRememberTheirFolder) {
  // Both kinds of slash end the folder part, and the extension is dropped. A comment goes before
  // the file's title and is cut to 79 characters, or to the limit given: "Main" with 2 becomes
  // "Ma".
  EXPECT_EQ(plugin::ConnectedDevice::ProgramNameOf("C:\\eq\\hall.eqp", ""), "hall");
  EXPECT_EQ(plugin::ConnectedDevice::ProgramNameOf("/eq/hall.eqp", std::string(90, 'c')), std::string(79, 'c'));
  EXPECT_EQ(plugin::ConnectedDevice::ProgramNameOf("/eq/hall.eqp", "Main", 2), "Ma");

  device_.program = 9;
  const std::string path = PathOf("hall.eqp");
  ASSERT_EQ(device_.StoreToFile(path, "Evening"), 1);
  // No mark, although program went from 0 to 9: storing takes a snapshot as well as the name.
  EXPECT_EQ(device_.Name(), "Evening");
  EXPECT_EQ(device_.LastFolder(), folder_.string());

  // Changed first, so that the 9 expected below must have come from the file. The name then is the
  // file's title, since RecallFromFile passes no comment.
  device_.program = 1;
  ASSERT_EQ(device_.RecallFromFile(path), 1);
  EXPECT_EQ(device_.program, 9);
  EXPECT_EQ(device_.Name(), "hall");
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(ConnectedDeviceTest, AFileThatCannotBeWrittenOrIsNotTheDevicesIsRefusedAloud) {
  device_.program = 4;
  // The mark is set beforehand, so that a failed store which wrongly took a snapshot would show by
  // its loss.
  device_.UpdateModified();
  // PathOf makes the test's folder but not "no_such_folder" in it, so the file cannot be created.
  const std::string blocked = PathOf("no_such_folder") + "/x.eqp";
  EXPECT_EQ(device_.StoreToFile(blocked, "Kept"), 0);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0], "\"" + blocked + "\" could not be written.");
  EXPECT_EQ(device_.Name(), "<No Memory> *");  // neither named nor counted as stored
  EXPECT_TRUE(device_.LastFolder().empty());

  const std::string other = PathOf("other.eqp");
  // The temporary stream closes at the end of the statement, so the text is on file before it is
  // read back.
  std::ofstream(other) << "too long";
  EXPECT_EQ(device_.RecallFromFile(other), 0);
  ASSERT_EQ(host_.messages.size(), 2u);
  EXPECT_EQ(host_.messages[1], "\"" + other + "\" is not a Model file.");
  // A file that cannot be read is refused aloud only where the device's form says so.
  const std::string missing = PathOf("missing.eqp");
  EXPECT_EQ(device_.RecallFromFile(missing), 0);
  EXPECT_EQ(host_.messages.size(), 2u);
  device_.sayUnreadable = true;
  EXPECT_EQ(device_.RecallFromFile(missing), 0);
  ASSERT_EQ(host_.messages.size(), 3u);
  EXPECT_EQ(host_.messages[2], "\"" + missing + "\" is not a Model file.");
  // After one failed store and three failed recalls the program is still 4, and no folder has been
  // remembered.
  EXPECT_EQ(device_.program, 4);
  EXPECT_TRUE(device_.LastFolder().empty());
}

TEST_F(ConnectedDeviceTest, TheFolderLastUsedTheWindowPlacesAndTheDevicesFlagsAreKeptInTheSettings) {
  katesting::TempRegistry registry;
  // Stops the test before anything is saved if the registry could not be made.
  ASSERT_TRUE(registry.made());
  // Storing a file is what sets the last folder that the settings should carry.
  ASSERT_EQ(device_.StoreToFile(PathOf("a.eqp"), ""), 1);
  device_.EqWindowPlace().SetRect({10, 20, 310, 220});
  device_.EqWindowPlace().scroll[1] = 40;
  device_.ControlPlace().SetRect({5, 6, 7, 8});
  device_.noNote = true;
  ASSERT_EQ(device_.SaveSettings("Product", "Section"), S_OK);

  // A device that keeps only the EQ window's place reads no System Control place.
  for (const bool both : {true, false}) {
    SCOPED_TRACE(both ? "both places" : "EQ window only");
    // A new device starts with noNote false and no places, so the values checked below must come
    // from the settings.
    TestDevice* other = new TestDevice;
    other->AddRef();
    // Has to come before LoadSettings, which decides by it whether to read the second place.
    if (!both) other->KeepOnlyTheEqWindowPlace();
    ASSERT_EQ(other->LoadSettings("Product", "Section", 4), S_OK);
    EXPECT_EQ(other->LastFolder(), folder_.string());
    EXPECT_EQ(other->EqWindowPlace().rect, "10, 20, 310, 220");
    EXPECT_EQ(other->EqWindowPlace().scroll[1], 40);
    EXPECT_EQ(other->ControlPlace().rect, both ? "5, 6, 7, 8" : "");
    EXPECT_TRUE(other->noNote);
    other->Release();
  }

  // A flag set back is saved as such, not left as it was.
  device_.noNote = false;
  ASSERT_EQ(device_.SaveSettings("Product", "Section"), S_OK);
  TestDevice* reread = new TestDevice;
  reread->AddRef();
  // Starts at the opposite value, so that false can come only from the saved setting and not from
  // a missing one.
  reread->noNote = true;
  ASSERT_EQ(reread->LoadSettings("Product", "Section", 4), S_OK);
  EXPECT_FALSE(reread->noNote);
  reread->Release();
}

}  // namespace
