// DFR11EQ EQ program files written from the model and taken back into it,
// with what goes to the unit and the refusals of other files.
#include <gtest/gtest.h>

#include <dfr_coefficients.h>
#include <eqp_file_io.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "dfr_rig.h"

namespace {

using namespace dfr;

class ProgramFiles : public ::testing::Test {
protected:
  void SetUp() override {
    char folder[] = "/tmp/dfr_files_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    m_folder = folder;
  }
  void TearDown() override {
    for (const std::string& path : m_paths) std::remove(path.c_str());
    rmdir(m_folder.c_str());
  }
  std::string Path(const char* name) {
    m_paths.push_back(m_folder + "/" + name);
    return m_paths.back();
  }
  std::string m_folder;
  std::vector<std::string> m_paths;
};

TEST_F(ProgramFiles, StoredAndRecalled) {
  DfrRig rig(7);
  ASSERT_TRUE(rig.OpenAndRead());
  rig.device->SetGain(3, -5.0f);
  rig.Run(300);
  const std::string path = Path("front.eqp");
  rig.device->StoreToFile(path, "");
  char name[80];
  WORD modified = 1;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "front");  // an empty comment takes the file's name
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(rig.device->LastFolder(), m_folder);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plugin::ReadEqpFile(path, 2000, &bytes));
  ASSERT_EQ(bytes.size(), kImageSize);

  // The file without its limiter section: the current limiter stays and is sent again.
  const std::string older = Path("older.eqp");
  ASSERT_TRUE(plugin::WriteEqpFile(older, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 912)));
  rig.device->SetGain(3, 2.0f);
  rig.device->EditModel().threshold = -7;
  rig.Run(300);
  rig.unit.ClearReceived();
  ASSERT_TRUE(rig.device->RecallFromFile(older));
  float gain = 0;
  rig.device->GetGain(&gain, 3);
  EXPECT_FLOAT_EQ(gain, -5.0f);
  EXPECT_DOUBLE_EQ(rig.device->Model().threshold, -7);
  const std::vector<int> written = rig.unit.WrittenCodes();
  EXPECT_EQ(written.size(), 32u + 3u);  // bands and edges, output, threshold and times
  EXPECT_EQ(std::count(written.begin(), written.end(), int{kThresholdCode}), 1);
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "front");
}

// With no unit found the model is the user's: an edit stays in it and nothing is written, also after
// polls; a program file fills it and is named. The unit found at last is read whole.
TEST_F(ProgramFiles, WithNoUnitFoundAFileFillsTheModel) {
  DfrRig rig(7);
  rig.unit.Data(13 + 3)[6] = GainByte(2.5);
  rig.unit.SetSilent(true);
  EXPECT_FALSE(rig.OpenAndRead());
  EXPECT_EQ(rig.device->SetGain(3, -5.0f), -1);
  rig.Run(10000);
  float gain = 0;
  rig.device->GetGain(&gain, 3);
  EXPECT_FLOAT_EQ(gain, -5.0f);

  Model hall = rig.device->Model();
  hall.filter[4].gain = 6.0f;
  hall.SetHeader("Hall");
  const std::string path = Path("hall.eqp");
  ASSERT_TRUE(plugin::WriteEqpFile(path, hall.Encode()));
  ASSERT_TRUE(rig.device->RecallFromFile(path));
  rig.Run(1000);
  rig.device->GetGain(&gain, 4);
  EXPECT_FLOAT_EQ(gain, 6.0f);
  char name[80];
  WORD modified = 1;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Hall");
  EXPECT_EQ(modified, 0);
  EXPECT_TRUE(rig.unit.WrittenCodes().empty());

  rig.unit.SetSilent(false);
  for (int t = 0; t < 20000 && (rig.device->IsDetected() != S_OK || rig.device->IsProgramPending() == S_OK); t += 500)
    rig.Run(500);
  rig.Run(500);
  ASSERT_EQ(rig.device->IsDetected(), S_OK);
  rig.device->GetGain(&gain, 3);
  EXPECT_FLOAT_EQ(gain, 2.5f);
}

TEST_F(ProgramFiles, OtherFilesAreRefused) {
  DfrRig rig(7);
  ASSERT_TRUE(rig.OpenAndRead());
  Model parametric;
  parametric.Reset();
  parametric.graphic = 0;
  parametric.ResetFilters();
  parametric.SetHeader("p");
  const std::string path = Path("para.eqp");
  ASSERT_TRUE(plugin::WriteEqpFile(path, parametric.Encode()));
  const std::vector<uint8_t> before = rig.device->Model().Encode();
  EXPECT_FALSE(rig.device->RecallFromFile(path));
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0], "\"" + path + "\" is not a Graphic mode file.");
  std::vector<uint8_t> foreign = parametric.Encode();
  std::memcpy(foreign.data() + 4, "XYZ", 4);
  const std::string other = Path("other.eqp");
  ASSERT_TRUE(plugin::WriteEqpFile(other, foreign));
  EXPECT_FALSE(rig.device->RecallFromFile(other));
  EXPECT_EQ(rig.host.messages.back(), "\"" + other + "\" is not a DFR11EQ file.");
  const std::string stub = Path("stub.eqp");
  ASSERT_TRUE(plugin::WriteEqpFile(stub, std::vector<uint8_t>(foreign.begin(), foreign.begin() + 500)));
  EXPECT_FALSE(rig.device->RecallFromFile(stub));
  EXPECT_EQ(rig.host.messages.size(), 2u);  // too short: nothing said
  EXPECT_EQ(rig.device->Model().Encode(), before);
  // Storing where no file can be made changes nothing.
  rig.device->StoreToFile(m_folder + "/missing/x.eqp", "x");
  char name[80];
  WORD modified = 0;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "<No Program>");
}

}  // namespace
