// The level steps of the zoom keys on the displays the running-program test
// does not reach: the impedance scale, unwrapped phase and the impulse.
#include <gtest/gtest.h>

#include "ZoomSteps.h"

TEST(ZoomSteps, LinearMagnitudeStepsInTensUpTo250) {
  struct Case {
    const char* name;
    void (*step)(int&, int&);
    int lo, hi, wantLo, wantHi;
  } cases[] = {
      {"in", zoom::LinearIn, 0, 50, 0, 40},
      {"in, both ends", zoom::LinearIn, 20, 80, 30, 70},
      {"in, at the floor", zoom::LinearIn, 0, 10, 0, 10},
      {"out", zoom::LinearOut, 10, 50, 0, 60},
      {"out, at the top", zoom::LinearOut, 0, 250, 0, 250},
      {"up", zoom::LinearUp, 0, 50, 10, 60},
      {"up, at the top", zoom::LinearUp, 200, 250, 200, 250},
      {"down", zoom::LinearDown, 10, 60, 0, 50},
      {"down, at zero", zoom::LinearDown, 0, 50, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int lo = c.lo, hi = c.hi;
    c.step(lo, hi);
    EXPECT_EQ(lo, c.wantLo);
    EXPECT_EQ(hi, c.wantHi);
  }
}

TEST(ZoomSteps, WrappedPhaseWindowWrapsAroundAFullTurn) {
  float lo = -180, hi = 180;
  zoom::WrappedPhaseUp(lo, hi);
  EXPECT_EQ(lo, -225);
  EXPECT_EQ(hi, 135);
  lo = -340, hi = 20;
  zoom::WrappedPhaseUp(lo, hi);  // below -360: a turn back
  EXPECT_EQ(lo, -25);
  EXPECT_EQ(hi, 335);
  lo = 0, hi = 340;
  zoom::WrappedPhaseDown(lo, hi);  // above 360: a turn back
  EXPECT_EQ(hi, 25);
  EXPECT_EQ(lo, -335);
}

TEST(ZoomSteps, ImpulseLevelsInPercentAndDecibels) {
  double lo = -100, hi = 100;
  zoom::PercentIn(lo, hi);
  EXPECT_EQ(lo, -80);
  EXPECT_EQ(hi, 80);
  lo = -2, hi = 2;
  zoom::PercentIn(lo, hi);  // below two steps: the smallest range
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 1);
  lo = -80, hi = 80;
  zoom::PercentOut(lo, hi);
  EXPECT_EQ(hi, 100);
  EXPECT_EQ(lo, -100);
  lo = -90, hi = 0;
  zoom::ImpulseUp(lo, hi, 0);  // held at the cap, the span kept
  EXPECT_EQ(hi, 0);
  EXPECT_EQ(lo, -90);
  zoom::ImpulseDown(lo, hi, -102.3);
  EXPECT_EQ(lo, -99);
  EXPECT_EQ(hi, -9);
  zoom::ImpulseDown(lo, hi, -102.3);
  EXPECT_DOUBLE_EQ(lo, -102.3);
}

TEST(ZoomSteps, ImpulseTimeStaysInsideTheImpulse) {
  double a = 0, b = 100;
  EXPECT_FALSE(zoom::TimeOut(a, b, 0, 100));
  EXPECT_TRUE(zoom::TimeIn(a, b));
  EXPECT_DOUBLE_EQ(a, 10);
  EXPECT_DOUBLE_EQ(b, 90);
  EXPECT_TRUE(zoom::TimeDown(a, b, 0));
  EXPECT_DOUBLE_EQ(a, 6);
  EXPECT_TRUE(zoom::TimeUp(a, b, 100));
  EXPECT_DOUBLE_EQ(b, 90);
  a = 0, b = 0.5;
  EXPECT_FALSE(zoom::TimeIn(a, b));  // under a millisecond
}
