// The build linked in while no unit answers: the model is the user's (edits
// from the graph, the panel and System Control change it, send nothing and
// stay), a program file recalled fills it and its dump still goes out while
// online, a program stored or recalled on the unit is refused aloud; an edit
// sent that the unit never read back goes when the unit is found lost, and a
// unit found again is read whole.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "device_rig.h"
#include "program_file.h"

namespace {

using namespace dms;

const Layout& L() { return *kBuild.layout; }

class UnitAbsent : public ::testing::Test {
protected:
  void SetUp() override { rig.unit.EditBuffer() = kaunits::BssUnit::MakeProgram(L(), 0, {120, 80}, "HOUSE"); }
  CMyeq& dev() { return *rig.device; }
  bool SameModel(const Program& a, const Program& b) const {
    return a.filterCount == b.filterCount && std::memcmp(a.image, b.image, L().imageSize) == 0;
  }
  // Every message the unit was sent since the last ClearReceived is a request (identification or program).
  bool OnlyRequests() const {
    for (const std::vector<uint8_t>& m : rig.unit.Received())
      if (m.size() != 8 || m[0] != 0xF0 || (m[5] != 0x06 && m[5] != 0x02)) return false;
    return true;
  }
  std::string Unanswered(int program, const char* action) const {
    return "Program " + std::to_string(program) + " could not be " + action + ": the " + kBuild.names.shortName +
           " does not answer.";
  }
  DeviceRig rig;
};

TEST_F(UnitAbsent, NeverFoundTheModelTakesAFileAndEditsAndOnlyTheFilesDumpGoesOut) {
  rig.unit.SetSilent(true);
  ASSERT_EQ(dev().Open("MIDI 1, Mono", L().firstMinor, nullptr), S_OK);
  rig.Run(1000);
  ASSERT_EQ(dev().IsDetected(), -1);

  // A program file fills the model; while online its dump goes out all the same.
  const std::string path = rig.registry.folder() + "/house.eqp";
  const std::vector<uint8_t> file =
      WriteProgramFile(kaunits::BssUnit::MakeProgram(L(), 0, {120, 80}, "HOUSE"), kBuild.names.shortName, "");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().RecallFromFile(path), 1);
  EXPECT_EQ(dev().Model().filterCount, 2);
  EXPECT_FALSE(dev().Modified());
  ASSERT_FALSE(rig.unit.Received().empty());
  EXPECT_EQ(rig.unit.Received()[0][5], kBuild.dumpFunction);

  // Each edit changes the model and sends nothing; the slots answer as they do with a unit.
  const float step = L().gain.step;
  const int upperEdge = kFirstEdgeHandle + 1;
  const struct {
    const char* what;
    std::function<HRESULT()> edit;
  } edits[] = {
      {"filter gain", [&] { return dev().SetGain(0, 4 * step); }},
      {"filter frequency step", [&] { return dev().StepFreq(1, 1); }},
      {"upper edge", [&] { return dev().SetFreq(upperEdge, 5000.0f); }},
      {"output gain", [&] { return dev().SetOutputGain(-4 * L().outputGain.step); }},
      {"panel mute", [&] { return dev().ToggleMute(0), S_OK; }},
      {"System Control delay", [&] { return dev().ScSetDelay(0, 480), S_OK; }},
  };
  rig.unit.ClearReceived();
  for (const auto& e : edits) {
    const Program before = dev().Model();
    EXPECT_EQ(e.edit(), S_OK) << e.what;
    EXPECT_FALSE(SameModel(dev().Model(), before)) << e.what;
  }
  EXPECT_EQ(dev().SendFilter(0), -1);
  const Program edited = dev().Model();
  rig.Run(20000);  // polls go unanswered: nothing goes back
  EXPECT_TRUE(SameModel(dev().Model(), edited));
  EXPECT_TRUE(OnlyRequests());

  // A program on the unit is neither stored nor recalled, nor named.
  const uint8_t codes[8] = {'T', 'E', 'S', 'T', '2', 0x40, 0x40, 0x40};
  EXPECT_FALSE(dev().StoreMemory(2, codes));
  EXPECT_FALSE(dev().RecallMemory(3));
  ASSERT_GE(rig.host.messages.size(), 2u);
  EXPECT_EQ(rig.host.messages[rig.host.messages.size() - 2], Unanswered(2, "stored"));
  EXPECT_EQ(rig.host.messages.back(), Unanswered(3, "recalled"));
  EXPECT_TRUE(SameModel(dev().Model(), edited));
  EXPECT_EQ(dev().StoreToMemory(2), 0);
  EXPECT_TRUE(OnlyRequests());
}

TEST_F(UnitAbsent, AnEditSentAndNeverReadBackGoesWhenTheUnitIsLostOneMadeAfterStaysUntilItIsFound) {
  ASSERT_TRUE(rig.OpenAndRead());
  const float step = L().gain.step;
  rig.unit.SetSilent(true);
  ASSERT_EQ(dev().SetGain(0, 4 * step), S_OK);
  ASSERT_FALSE(rig.Parameters().empty());  // sent, never taken
  rig.Run(20000);
  ASSERT_EQ(dev().IsDetected(), -1);
  EXPECT_EQ(dev().Model().Filter(0)[L().filter.gain], L().gain.zero);

  rig.unit.ClearReceived();
  ASSERT_EQ(dev().SetGain(0, 2 * step), S_OK);
  rig.Run(10000);
  EXPECT_EQ(dev().Model().Filter(0)[L().filter.gain], L().gain.zero + 2);
  EXPECT_TRUE(OnlyRequests());

  // Found again: the unit's program is read whole.
  rig.unit.SetSilent(false);
  rig.Run(8000);
  ASSERT_EQ(dev().IsDetected(), S_OK);
  EXPECT_NE(dev().IsProgramPending(), S_OK);
  EXPECT_EQ(dev().Model().Filter(0)[L().filter.gain], L().gain.zero);
}

}  // namespace
