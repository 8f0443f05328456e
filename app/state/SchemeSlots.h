// Slots of a colour scheme by name (the registry names of CColorScheme).
#pragma once

namespace scheme_slot {
constexpr int kTrace0 = 0, kTrace1 = 1, kRefA = 2, kGrid = 7, kGraphBkgd = 8, kPlot = 9, kCursor = 11;
constexpr int kLowCoherence = 14, kTimeWindow = 16, kAxis = 19, kTransfer = 21, kButtonLight = 22;
constexpr int kDataBkgd = 23, kDataText = 24, kLabelBkgd = 25, kLabelText = 26;
constexpr int kButtonFirst = 27, kButtonLast = 28, kButtonHighlight = 29, kButtonShadow = 30;
constexpr int kButtonText = 31, kButtonDisabledText = 32, kShortAlarm = 35, kLongAlarm = 36;
}  // namespace scheme_slot
