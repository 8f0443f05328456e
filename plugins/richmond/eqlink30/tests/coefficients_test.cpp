// The coefficient design of a band and the setters that keep a band within
// what the unit can represent.
#include <gtest/gtest.h>

#include "richmond_coefficients.h"

using namespace richmond;

TEST(RichmondCoefficients, PassThroughsAndAKnownBand) {
  Coefficients k;
  ASSERT_TRUE(ComputeCoefficients(kLowShelf, 100, 14, 0.3, &k));
  EXPECT_EQ(k, (Coefficients{{kUnity, 0, 0, 0, 0}}));

  for (double hz : {20.0, 1000.0, 19000.0}) {
    for (double width : {1.0, 14.0, 55.0}) {
      ASSERT_TRUE(ComputeCoefficients(kParametric, hz, width, 0.0, &k)) << hz << " " << width;
      EXPECT_EQ(k.c[0], kUnity);
      EXPECT_EQ(k.c[1], k.c[3]);
      EXPECT_EQ(k.c[2], k.c[4]);
    }
  }

  // A boost: the numerator's middle term exceeds the denominator's, and the
  // log's inversion finds the band again.
  ASSERT_TRUE(ComputeCoefficients(kParametric, 1000, 14, 6.0, &k));
  EXPECT_GT(k.c[0], kUnity);
  const FilterGuess guess = CoefficientsToFilter(k);
  EXPECT_NEAR(guess.frequency, 1000, 1);
  EXPECT_NEAR(guess.width, 14, 0.1);
  EXPECT_NEAR(guess.gain, 6.0, 0.01);

  EXPECT_TRUE(ComputeCoefficients(kHighShelf, 4000, 14, -12.0, &k));
  EXPECT_TRUE(ComputeCoefficients(kLowShelf, 200, 14, 12.0, &k));
  EXPECT_FALSE(ComputeCoefficients(7, 1000, 14, 3.0, &k));  // no design for the type
}

TEST(RichmondCoefficients, SearchStopsAtTheLastRepresentableValue) {
  RichmondFilter f;
  f.frequency = 10000.0f;
  f.width = 55.0f;
  SetFilterGain(&f, 20.0, true);
  const double reached = f.gain;
  Coefficients k;
  ASSERT_TRUE(ComputeCoefficients(f, &k));
  EXPECT_NEAR(reached, 11.8, 1e-4);  // a wide band at 10 kHz cannot take +20 dB
  EXPECT_FALSE(ComputeCoefficients(kParametric, 10000, 55, reached + 0.1, &k));

  // Without the search the target is stored, limited to the range.
  SetFilterGain(&f, 25.0, false);
  EXPECT_FLOAT_EQ(f.gain, 20.0f);
  // From a value the unit cannot take, the search stays where it is.
  SetFilterGain(&f, 19.0, true);
  EXPECT_FLOAT_EQ(f.gain, 20.0f);

  RichmondFilter g;
  SetFilterFreq(&g, 25000, true);
  EXPECT_FLOAT_EQ(g.frequency, 20000.0f);
  SetFilterOctaves(&g, 0.5, true);
  EXPECT_FLOAT_EQ(g.width, static_cast<float>(OctavesToWidth(0.5)));
}

TEST(RichmondCoefficients, TypeChangeKeepsTheGainRepresentable) {
  RichmondFilter f;
  f.frequency = 15000.0f;
  f.width = 14.0f;
  f.gain = 20.0f;
  Coefficients k;
  ASSERT_TRUE(ComputeCoefficients(f, &k));
  SetFilterType(&f, kLowShelf, true);
  EXPECT_EQ(f.type, kLowShelf);
  EXPECT_TRUE(ComputeCoefficients(f, &k));
  EXPECT_GT(f.gain, 0.0f);
}
