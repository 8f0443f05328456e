// The main frame's bars and the ids of the controls on them that the view and
// the document address through the frame.
#pragma once

#include <win32/types.h>

// The bars, in the order they are created (control-bar ids 59398 upward).
enum BarIndex { kRightBar, kDeviceBar, kTopBar, kBottomBar, kImpulseBar, kInputBar, kBarCount };
constexpr UINT kFirstBarId = 59398;
constexpr int kDeviceButtons = 10;
constexpr UINT kFirstDeviceButton = 33043;
constexpr UINT kLevelMeter = 1094;
constexpr UINT kFirstRefLight = 1236;  // + 4 x group + register

// Controls of the right bar by group.
namespace bar_id {
constexpr UINT kLogo = 1498;
constexpr UINT kSplType = 1499, kSplText = 1497;
constexpr UINT kInput0 = 304, kInput1 = 305, kShowTransfer = 306, kActive0 = 1502, kActive1 = 1503;
constexpr UINT kDelayCaption = 1534, kDelayValue = 1542;
constexpr UINT kAverageValue = 1543, kThresholdValue = 1562, kScaleValue = 1551, kImpulseScaleValue = 1654;
constexpr UINT kWeightValue = 1622, kTimeWindowCaption = 1504, kTimeWindowValue = 1433;
constexpr UINT kGeneratorLevel = 1432, kLocatorText = 1564, kProgress = 1028, kLocatorStart = 217;
constexpr UINT kColorLegend = 1413, kParameterText = 33089;
constexpr UINT kClock = 1535, kTitle = 1536, kCursorReadout = 1537;
constexpr UINT kRefComment = 32794, kRefLabel = 32846, kWeightLabel = 32848;
constexpr UINT kFirstDelayPresetLamp = 33065, kFirstDelayPresetValue = 33070;
}  // namespace bar_id
