// The program image of the FDS-366: three inputs and an input sum, six
// outputs of 44 bytes, 16-bit fields that travel big-endian and are kept in
// host order.
#pragma once

#include <program_layout.h>

namespace dms {

extern const Layout kFds366Layout;

}  // namespace dms

// What only the FDS-366's System Control window edits: image and record
// fields (16-bit words in host order) and the parameters that carry them.
namespace fds366 {

constexpr int kSumType = 48, kSumTypeParameter = 24;  // image byte, sent on channel code 1
constexpr int kInputGain = 10, kInputGainParameter = 33;  // input record word, index 0 to 300
constexpr int kInputDelayParameter = 32;
constexpr int kLimiterOn = 11, kLimiterOnParameter = 106;
constexpr int kThreshold = 32, kThresholdParameter = 107;  // output record word, index 0 to 300, 100 = 0 dB
constexpr int kAttack = 34, kAttackParameter = 93;
constexpr int kRelease = 35, kReleaseParameter = 94;
constexpr int kOvershoot = 36, kOvershootParameter = 95;  // 0 to 11: 1 to 12 dB, 12: off
// The lock words of the parameters below 96 in an output record (as the processor sends them, big-endian).
constexpr int kLowLockWords[2] = {26, 28};
constexpr int kLinkedPhaseMax = 24;      // a partner's phase index moved along stays within 0 to this

}  // namespace fds366
