// The DP2xx unit types the plug-in knows: the type byte of the protocol, the
// name shown and written into port descriptions, the channels each type has
// and the template of its System Control page.
#pragma once

#include <string>

namespace dp2xx {

constexpr int kTypeDP200 = 72, kTypeDP202 = 74, kTypeMX8600 = 85, kTypeDP224 = 96, kTypeDP226 = 98;
constexpr int kMaxInputs = 2, kMaxOutputs = 6, kChannels = kMaxInputs + kMaxOutputs;

struct UnitType {
  int code;
  const char* name;
  int inputs;
  int outputs;
  int controlTemplate;  // 0: no System Control page
};

// The entry of code; an unknown code gives "Unknown Device" without channels.
const UnitType& TypeOf(int code);
// The code of an exact type name; 0 when none.
int TypeCodeOf(const std::string& name);
// DP224 and DP226: three-item filter lists, input mutes and gains from 9 dB.
inline bool IsLargeType(int code) { return code == kTypeDP224 || code == kTypeDP226; }
// DP200, DP202 and MX8600 take channel counts and configuration from a file and mute by gain.
inline bool IsSmallType(int code) { return code == kTypeDP200 || code == kTypeDP202 || code == kTypeMX8600; }

}  // namespace dp2xx
