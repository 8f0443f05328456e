// The value tables' nearest-index rules, stereo-link partners, locks, the
// budget of filter units and unlocking.
#include <gtest/gtest.h>

#include "linked_program.h"
#include "program_image.h"
#include "value_tables.h"

namespace {

using namespace dms;

// The case table holds pointers to functions of one float. dms::FreqToIndex also takes a top
// index, and a default argument is no part of a function's type, so this wrapper supplies it.
int FreqToIndex(float hz) { return dms::FreqToIndex(hz); }

// 15.5 Hz lies midway between 15 (index 1) and 16 (index 2) and must give 2. Values off either end
// stop at the end index: 10 Hz gives 1, 5 octaves give 59.
TEST(ValueTables, NearestIndexTakesTheUpperEntryHalfWay) {
  struct Case {
    int (*toIndex)(float);
    float value;
    int index;
  } cases[] = {
      {FreqToIndex, 10.0f, 1},     {FreqToIndex, 20000.0f, 200}, {FreqToIndex, 1000.0f, 120},
      {FreqToIndex, 15.5f, 2},     {GainToIndex, -0.25f, 30},    {GainToIndex, 20.0f, 60},
      {GainToIndex, -15.0f, 0},    {BandwidthToIndex, 0.075f, 1}, {BandwidthToIndex, 5.0f, 59},
      {OutputGainToIndex, 0.0f, 50}, {OutputGainToIndex, 9.0f, 58},
  };
  for (const Case& c : cases) EXPECT_EQ(c.toIndex(c.value), c.index) << c.value;
  // From index 40 on, 40 indexes up quadruple the frequency: 62.5, 250, 1000, 4000, 16000 Hz.
  struct Row {
    int index;
    float hz;
  } rows[] = {{1, 15.0f}, {4, 18.0f}, {5, 18.582f}, {40, 62.5f}, {41, 64.703f},
              {80, 250.0f}, {120, 1000.0f}, {160, 4000.0f}, {161, 4141.0f}, {200, 16000.0f}};
  for (const Row& r : rows) EXPECT_NEAR(IndexToFreq(r.index), r.hz, 0.001f) << r.index;
}

Program Linked(int configuration) { return LinkedProgram(kDmsLayout, configuration); }

// Two way pairs 3 with 5 but 6 with 7, and leaves output 1 without a partner, shown as -1. Mono
// has no pairs even with the link set.
TEST(ProgramModel, PartnersFollowConfigurationAndLink) {
  const Program threeWay = Linked(1), twoWay = Linked(2), mono = Linked(0);
  EXPECT_EQ(threeWay.PartnerOf(0), 1);
  EXPECT_EQ(threeWay.PartnerOf(5), 4);
  EXPECT_EQ(twoWay.PartnerOf(1), -1);
  EXPECT_EQ(twoWay.PartnerOf(3), 5);
  EXPECT_EQ(twoWay.PartnerOf(6), 7);
  EXPECT_EQ(mono.PartnerOf(0), -1);
  Program unlinked = Linked(1);
  unlinked.image[kLink] = 0;
  EXPECT_EQ(unlinked.PartnerOf(0), -1);
}

TEST(ProgramModel, LinkedFilterPairsFindEachOther) {
  Program p = Linked(1);
  p.filterCount = 5;  // a single, then two linked pairs
  // Both members of a pair carry the same flag, so a filter's partner has to follow from its place
  // among the flagged ones.
  for (int i = 1; i < 5; ++i) p.Filter(i)[kFilterLinked] = 1;
  EXPECT_EQ(p.PartnerFilter(1), 2);
  EXPECT_EQ(p.PartnerFilter(2), 1);
  EXPECT_EQ(p.PartnerFilter(3), 4);
  EXPECT_EQ(p.PartnerFilter(4), 3);
  EXPECT_EQ(p.PartnerFilter(0), 0);  // x - 1 lies outside the table
}

TEST(ProgramModel, LocksApplyOnlyWithTheLockFlag) {
  Program p = Linked(0);
  p.filterCount = 1;
  p.Filter(0)[kFilterLock] = 1;
  p.Output(0)[kOutLockEdges] = 0x05;
  EXPECT_FALSE(p.IsLocked(0, 0));
  EXPECT_FALSE(p.IsLocked(41, 0));
  // An index outside the filters in use counts as locked even while the lock flag is off.
  EXPECT_TRUE(p.IsLocked(1, 0));   // no such filter
  EXPECT_TRUE(p.IsLocked(-1, 0));
  p.image[kLockFlag] = 1;
  EXPECT_TRUE(p.IsLocked(0, 0));
  EXPECT_TRUE(p.IsLocked(40, 0));
  EXPECT_TRUE(p.IsLocked(41, 0));
  p.Unlock();
  EXPECT_FALSE(p.IsLocked(0, 0));
  EXPECT_EQ(p.Output(0)[kOutGain], 50);  // values stay
}

TEST(ProgramModel, FilterUnitsComeFromTwoPools) {
  Program p = Linked(0);
  bool canAdd = false;
  EXPECT_EQ(p.FreeFilters(0, &canAdd), 18);
  EXPECT_EQ(p.FreeFilters(2, &canAdd), 38);
  // Untouched, output 2 sees 38 units, 18 plus 20. The edge's 4 and the 14 filters use up the 18,
  // so output 0 has none left while output 3 still finds 20.
  p.Output(0)[kOutLowerFreq] = 10;
  p.Output(0)[kOutLowerShape] = 5;  // 4 units from pool A
  p.filterCount = 14;
  for (int i = 0; i < 14; ++i) p.Filter(i)[kFilterChannel] = 0x60;
  EXPECT_EQ(p.FreeFilters(0, &canAdd), 0);
  EXPECT_FALSE(canAdd);
  EXPECT_EQ(p.FreeFilters(3, &canAdd), 20);
  EXPECT_TRUE(canAdd);
}

}  // namespace
