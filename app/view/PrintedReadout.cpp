/*
 * Fills printed lines greedily: the read-out is split at its tabs, parts are joined while the
 * measured text fits, and each finished line is drawn and moves y down.
 */
#include "PrintedReadout.h"

#include <vector>

namespace {

int Width(HDC dc, const std::string& text) {
  SIZE size{0, 0};
  ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The result has at least one part, even for an empty read-out, so the caller may take front()
// unchecked.
std::vector<std::string> Parts(const std::string& readout) {
  std::vector<std::string> parts(1);
  for (const char c : readout) {
    if (c == '\t') parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

}  // namespace

int PrintCursorReadout(HDC dc, int x, int y, int right, int lineHeight, const std::string& readout) {
  const std::string label = "Cursor: ";
  const int indent = x + Width(dc, label);
  // Writes one line from left, broken at its blanks where it would pass the right edge.
  auto write = [&](int left, const std::string& text) {
    if (left + Width(dc, text) <= right) {
      ::TextOut(dc, left, y, text.c_str(), static_cast<int>(text.size()));
      y += lineHeight;
      return;
    }
    RECT room{left, y, right, y + 100 * lineHeight};
    // The returned height covers all the wrapped lines; if it is not positive, one line height
    // still moves y on.
    const int height = ::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &room,
                                  DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP | DT_EXTERNALLEADING);
    y += height > 0 ? height : lineHeight;
  };
  const std::vector<std::string> parts = Parts(readout);
  int left = x;
  std::string line = label + parts.front();
  for (size_t i = 1; i < parts.size(); ++i) {
    if (left + Width(dc, line + parts[i]) <= right) {
      line += parts[i];
      continue;
    }
    write(left, line);
    // Lines after the first start below the first value, not below the label.
    left = indent;
    line = parts[i];
  }
  write(left, line);
  return y;
}
