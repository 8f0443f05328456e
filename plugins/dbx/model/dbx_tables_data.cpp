// The constant value tables, in rising order.
#include "dbx_tables.h"

namespace dbx {

namespace {

// Forty entries to a decade: 20 Hz is index 0, 200 Hz is 40, 2 kHz is 80 and 20 kHz is 120, so 1
// kHz sits at 68. The values must keep rising, since NearestIndexIn stops at the first larger one.
constexpr float kFrequencyValues[] = {20.0f, 21.2f, 22.4f, 23.6f, 25.0f, 26.5f, 28.0f, 30.0f, 31.5f, 33.5f, 35.5f, 37.5f, 40.0f, 42.5f, 45.0f, 47.5f, 50.0f, 53.0f, 56.0f, 60.0f, 63.0f, 67.0f, 71.0f, 75.0f, 80.0f, 85.0f, 90.0f, 95.0f, 100.0f, 106.0f, 112.0f, 118.0f, 125.0f, 132.0f, 140.0f, 150.0f, 160.0f, 170.0f, 180.0f, 190.0f, 200.0f, 212.0f, 224.0f, 236.0f, 250.0f, 265.0f, 280.0f, 300.0f, 315.0f, 335.0f, 355.0f, 375.0f, 400.0f, 425.0f, 450.0f, 475.0f, 500.0f, 530.0f, 560.0f, 600.0f, 630.0f, 670.0f, 710.0f, 750.0f, 800.0f, 850.0f, 900.0f, 950.0f, 1000.0f, 1060.0f, 1120.0f, 1180.0f, 1250.0f, 1320.0f, 1400.0f, 1500.0f, 1600.0f, 1700.0f, 1800.0f, 1900.0f, 2000.0f, 2120.0f, 2240.0f, 2360.0f, 2500.0f, 2650.0f, 2800.0f, 3000.0f, 3150.0f, 3350.0f, 3550.0f, 3750.0f, 4000.0f, 4250.0f, 4500.0f, 4750.0f, 5000.0f, 5300.0f, 5600.0f, 6000.0f, 6300.0f, 6700.0f, 7100.0f, 7500.0f, 8000.0f, 8500.0f, 9000.0f, 9500.0f, 10000.0f, 10600.0f, 11200.0f, 11800.0f, 12500.0f, 13200.0f, 14000.0f, 15000.0f, 16000.0f, 17000.0f, 18000.0f, 19000.0f, 20000.0f};
// Every fourth entry of the frequency table: band 17, 1 kHz, is frequency index 68.
constexpr float kIsoBandValues[] = {20.0f, 25.0f, 31.5f, 40.0f, 50.0f, 63.0f, 80.0f, 100.0f, 125.0f, 160.0f, 200.0f, 250.0f, 315.0f, 400.0f, 500.0f, 630.0f, 800.0f, 1000.0f, 1250.0f, 1600.0f, 2000.0f, 2500.0f, 3150.0f, 4000.0f, 5000.0f, 6300.0f, 8000.0f, 10000.0f, 12500.0f, 16000.0f, 20000.0f};
// Index 0 is the off position and its value is no frequency. From index 6 on the entries repeat
// the frequency table shifted by six, so 100 Hz is 34 here and 28 there.
constexpr float kHighPassValues[] = {-999.0f, 15.0f, 15.9f, 16.8f, 17.8f, 18.8f, 20.0f, 21.2f, 22.4f, 23.6f, 25.0f, 26.5f, 28.0f, 30.0f, 31.5f, 33.5f, 35.5f, 37.5f, 40.0f, 42.5f, 45.0f, 47.5f, 50.0f, 53.0f, 56.0f, 60.0f, 63.0f, 67.0f, 71.0f, 75.0f, 80.0f, 85.0f, 90.0f, 95.0f, 100.0f, 106.0f, 112.0f, 118.0f};
// Half-dB steps, value = -12 + index / 2, which puts 0 dB at index 24, the value of kGainZero.
// Changing the start or the step means changing that constant too.
constexpr float kGainValues[] = {-12.0f, -11.5f, -11.0f, -10.5f, -10.0f, -9.5f, -9.0f, -8.5f, -8.0f, -7.5f, -7.0f, -6.5f, -6.0f, -5.5f, -5.0f, -4.5f, -4.0f, -3.5f, -3.0f, -2.5f, -2.0f, -1.5f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 6.0f, 6.5f, 7.0f, 7.5f, 8.0f, 8.5f, 9.0f, 9.5f, 10.0f, 10.5f, 11.0f, 11.5f, 12.0f};
// The same half-dB steps from -6, so 0 dB is index 12 here and kGainZero does not fit this table.
constexpr float kBoomZizzValues[] = {-6.0f, -5.5f, -5.0f, -4.5f, -4.0f, -3.5f, -3.0f, -2.5f, -2.0f, -1.5f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 6.0f};
// Each entry is roughly 1.3 times the one before, yet snapping compares plain differences: 14 lies
// 1.6 above 12.4 and 2 below 16, so it takes index 16.
constexpr float kQValues[] = {0.2f, 0.26f, 0.33f, 0.43f, 0.56f, 0.73f, 0.94f, 1.22f, 1.57f, 2.03f, 2.63f, 3.41f, 4.41f, 5.71f, 7.38f, 9.55f, 12.4f, 16.0f};
// The spacing is uneven: a typed 7.5 is midway between 6 and 9 and goes up to 9, index 3.
constexpr float kShelfSlopeValues[] = {3.0f, 4.5f, 6.0f, 9.0f, 12.0f};
// Each entry doubles the one before. A typed 100 is 36 from 64 but 28 from 128, so it takes index
// 3.
constexpr float kNotchWidthValues[] = {16.0f, 32.0f, 64.0f, 128.0f};
// Steps of 3 from -36, so 0 is index 12 and two boosts follow it. A typed -20 goes to -21, index
// 5.
constexpr float kNotchDepthValues[] = {-36.0f, -33.0f, -30.0f, -27.0f, -24.0f, -21.0f, -18.0f, -15.0f, -12.0f, -9.0f, -6.0f, -3.0f, 0.0f, 3.0f, 6.0f};
// Coarse steps up to -20 at index 7, then 1 dB each: 0 dB is index 27 and +20 dB is 47.
constexpr float kLevelValues[] = {-999.0f, -60.0f, -50.0f, -40.0f, -35.0f, -30.0f, -25.0f, -20.0f, -19.0f, -18.0f, -17.0f, -16.0f, -15.0f, -14.0f, -13.0f, -12.0f, -11.0f, -10.0f, -9.0f, -8.0f, -7.0f, -6.0f, -5.0f, -4.0f, -3.0f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f, 17.0f, 18.0f, 19.0f, 20.0f};
// Matches the level table up to -10 dB at index 17, then goes in 0.1 dB steps to +10 dB at index
// 217 and in 1 dB steps to +20 dB at 227. So 0 dB is index 117, and a word from one level table
// means something else in the other.
constexpr float kOutputLevelValues[] = {-999.0f, -60.0f, -50.0f, -40.0f, -35.0f, -30.0f, -25.0f, -20.0f, -19.0f, -18.0f, -17.0f, -16.0f, -15.0f, -14.0f, -13.0f, -12.0f, -11.0f, -10.0f, -9.9f, -9.8f, -9.7f, -9.6f, -9.5f, -9.4f, -9.3f, -9.2f, -9.1f, -9.0f, -8.9f, -8.8f, -8.7f, -8.6f, -8.5f, -8.4f, -8.3f, -8.2f, -8.1f, -8.0f, -7.9f, -7.8f, -7.7f, -7.6f, -7.5f, -7.4f, -7.3f, -7.2f, -7.1f, -7.0f, -6.9f, -6.8f, -6.7f, -6.6f, -6.5f, -6.4f, -6.3f, -6.2f, -6.1f, -6.0f, -5.9f, -5.8f, -5.7f, -5.6f, -5.5f, -5.4f, -5.3f, -5.2f, -5.1f, -5.0f, -4.9f, -4.8f, -4.7f, -4.6f, -4.5f, -4.4f, -4.3f, -4.2f, -4.1f, -4.0f, -3.9f, -3.8f, -3.7f, -3.6f, -3.5f, -3.4f, -3.3f, -3.2f, -3.1f, -3.0f, -2.9f, -2.8f, -2.7f, -2.6f, -2.5f, -2.4f, -2.3f, -2.2f, -2.1f, -2.0f, -1.9f, -1.8f, -1.7f, -1.6f, -1.5f, -1.4f, -1.3f, -1.2f, -1.1f, -1.0f, -0.9f, -0.8f, -0.7f, -0.6f, -0.5f, -0.4f, -0.3f, -0.2f, -0.1f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f, 2.1f, 2.2f, 2.3f, 2.4f, 2.5f, 2.6f, 2.7f, 2.8f, 2.9f, 3.0f, 3.1f, 3.2f, 3.3f, 3.4f, 3.5f, 3.6f, 3.7f, 3.8f, 3.9f, 4.0f, 4.1f, 4.2f, 4.3f, 4.4f, 4.5f, 4.6f, 4.7f, 4.8f, 4.9f, 5.0f, 5.1f, 5.2f, 5.3f, 5.4f, 5.5f, 5.6f, 5.7f, 5.8f, 5.9f, 6.0f, 6.1f, 6.2f, 6.3f, 6.4f, 6.5f, 6.6f, 6.7f, 6.8f, 6.9f, 7.0f, 7.1f, 7.2f, 7.3f, 7.4f, 7.5f, 7.6f, 7.7f, 7.8f, 7.9f, 8.0f, 8.1f, 8.2f, 8.3f, 8.4f, 8.5f, 8.6f, 8.7f, 8.8f, 8.9f, 9.0f, 9.1f, 9.2f, 9.3f, 9.4f, 9.5f, 9.6f, 9.7f, 9.8f, 9.9f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f, 17.0f, 18.0f, 19.0f, 20.0f};
// Value = -180 + 5 * index, so no shift is the last index, 36. The further 180 degrees of a
// inverted output are added by the output settings, not stored here.
constexpr float kShiftValues[] = {-180.0f, -175.0f, -170.0f, -165.0f, -160.0f, -155.0f, -150.0f, -145.0f, -140.0f, -135.0f, -130.0f, -125.0f, -120.0f, -115.0f, -110.0f, -105.0f, -100.0f, -95.0f, -90.0f, -85.0f, -80.0f, -75.0f, -70.0f, -65.0f, -60.0f, -55.0f, -50.0f, -45.0f, -40.0f, -35.0f, -30.0f, -25.0f, -20.0f, -15.0f, -10.0f, -5.0f, 0.0f};
// From index 1 on, the index equals the value; index 0 is off.
constexpr float kOverEasyValues[] = {-999.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
// Value = index - 40, so -10 is index 30 and 0 is index 40.
constexpr float kThresholdValues[] = {-40.0f, -39.0f, -38.0f, -37.0f, -36.0f, -35.0f, -34.0f, -33.0f, -32.0f, -31.0f, -30.0f, -29.0f, -28.0f, -27.0f, -26.0f, -25.0f, -24.0f, -23.0f, -22.0f, -21.0f, -20.0f, -19.0f, -18.0f, -17.0f, -16.0f, -15.0f, -14.0f, -13.0f, -12.0f, -11.0f, -10.0f, -9.0f, -8.0f, -7.0f, -6.0f, -5.0f, -4.0f, -3.0f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f, 17.0f, 18.0f, 19.0f, 20.0f};
// Value = -20 + index / 2, so 0 dB is index 40.
constexpr float kMakeUpValues[] = {-20.0f, -19.5f, -19.0f, -18.5f, -18.0f, -17.5f, -17.0f, -16.5f, -16.0f, -15.5f, -15.0f, -14.5f, -14.0f, -13.5f, -13.0f, -12.5f, -12.0f, -11.5f, -11.0f, -10.5f, -10.0f, -9.5f, -9.0f, -8.5f, -8.0f, -7.5f, -7.0f, -6.5f, -6.0f, -5.5f, -5.0f, -4.5f, -4.0f, -3.5f, -3.0f, -2.5f, -2.0f, -1.5f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 6.0f, 6.5f, 7.0f, 7.5f, 8.0f, 8.5f, 9.0f, 9.5f, 10.0f, 10.5f, 11.0f, 11.5f, 12.0f, 12.5f, 13.0f, 13.5f, 14.0f, 14.5f, 15.0f, 15.5f, 16.0f, 16.5f, 17.0f, 17.5f, 18.0f, 18.5f, 19.0f, 19.5f, 20.0f};
constexpr float kPeakstopValues[] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};

}  // namespace

// The counts are written by hand and must match the arrays, because At() and the nearest search
// take their upper limit from them. Adding or moving an entry also changes what the positions in
// stored programs mean. The extern declarations in the header give these constants external
// linkage.
const Table kFrequencyTable = {kFrequencyValues, 121, 0};
const Table kIsoBandTable = {kIsoBandValues, 31, 0};
// With first at 1, a typed 0 snaps to 15 Hz at index 1 instead of switching the filter off.
const Table kHighPassTable = {kHighPassValues, 38, 1};
const Table kGainTable = {kGainValues, 49, 0};
const Table kBoomZizzTable = {kBoomZizzValues, 25, 0};
const Table kQTable = {kQValues, 18, 0};
const Table kShelfSlopeTable = {kShelfSlopeValues, 5, 0};
const Table kNotchWidthTable = {kNotchWidthValues, 4, 0};
const Table kNotchDepthTable = {kNotchDepthValues, 15, 0};
const Table kLevelTable = {kLevelValues, 48, 1};
// Here too first keeps numbers away from index 0: a typed -100 gives -60 dB at index 1, and -Inf
// has to be typed as a word or reached by stepping.
const Table kOutputLevelTable = {kOutputLevelValues, 228, 1};
const Table kShiftTable = {kShiftValues, 37, 0};
const Table kOverEasyTable = {kOverEasyValues, 11, 1};
const Table kThresholdTable = {kThresholdValues, 61, 0};
const Table kMakeUpTable = {kMakeUpValues, 81, 0};
const Table kPeakstopTable = {kPeakstopValues, 6, 1};

}  // namespace dbx
