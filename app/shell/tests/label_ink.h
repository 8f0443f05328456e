// What a bar label shows of its text: the pixels inside its bevel that are
// not its background, as the screen has them.
#pragma once

#include <CBarButton.h>
#include <katesting/ui_driver.h>

#include <vector>

class LabelInk {
public:
  explicit LabelInk(CBarButton* label) {
    RECT client{};
    ::GetClientRect(label->m_hWnd, &client);
    m_area = client;
    ::InflateRect(&m_area, -kBevel, -kBevel);
    for (COLORREF c : katesting::WindowPixels(label->m_hWnd, m_area)) m_inked.push_back(c != label->m_background);
  }
  int Width() const { return m_area.right - m_area.left; }
  int Height() const { return m_area.bottom - m_area.top; }
  bool Row(int y) const {
    for (int x = 0; x < Width(); ++x)
      if (At(x, y)) return true;
    return false;
  }
  bool Column(int x) const {
    for (int y = 0; y < Height(); ++y)
      if (At(x, y)) return true;
    return false;
  }

private:
  static constexpr int kBevel = 4;  // the bevel and the pixel inside it that text never reaches
  bool At(int x, int y) const { return m_inked[static_cast<size_t>(y * Width() + x)]; }
  RECT m_area{};
  std::vector<bool> m_inked;
};
