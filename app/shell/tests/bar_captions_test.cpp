// The captions of the frame's bars in the running program: each one, in the
// font its control draws it with, fits the control's caption area (the client
// area inside the control's margins). The bars are laid out in dialog units of
// the templates' face, the captions drawn in the controls' own face, so a face
// that stands in for the templates' one with other widths cuts them off.
#include "MainFrameBarIds.h"
#include "running_program.h"

#include <CBarButton.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The widest line of a caption (lines split at line feeds, tabs only separate
// coloured segments) in the given font.
int CaptionWidth(HDC dc, HFONT font, const std::string& caption) {
  HGDIOBJ old = ::SelectObject(dc, font);
  int widest = 0;
  std::istringstream lines(caption);
  for (std::string line; std::getline(lines, line);) {
    line.erase(std::remove(line.begin(), line.end(), '\t'), line.end());
    SIZE s{0, 0};
    ::GetTextExtentPoint32(dc, line.c_str(), static_cast<int>(line.size()), &s);
    widest = std::max(widest, static_cast<int>(s.cx));
  }
  ::SelectObject(dc, old);
  return widest;
}

std::string Caption(CBarButton& control) {
  CString text;
  control.GetWindowText(text);
  return static_cast<LPCTSTR>(text);
}

// Push and lamp captions are fitted to their controls like the labels: at a
// fixed caption height the bold face cut "Transfer", "Impulse", the graph
// lamps and others off on the default screen.
TEST_F(RunningProgram, EveryBarCaptionFitsItsControl) {
  // Every bar shown once, so that every control has drawn and chosen its font.
  for (int bar = 0; bar < kBarCount; ++bar) frame->ShowControlBar(&frame->Bar(bar), TRUE, FALSE);
  frame->RecalcLayout();
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  katesting::PumpPending();

  HDC screen = ::GetDC(nullptr);
  int measured = 0;
  std::vector<std::string> cut;
  for (int bar = 0; bar < kBarCount; ++bar) {
    const BarControlTable& table = kBarControls[bar];
    for (int i = 0; i < table.count; ++i) {
      CBarButton* control = frame->Control(bar, table.controls[i].id);
      if (!control || !control->m_hWnd) continue;
      const std::string caption = Caption(*control);
      if (caption.empty()) continue;
      // A control hidden by its mode has not drawn yet and so has not chosen
      // its fitted font: show it for one paint.
      const bool hidden = !control->IsWindowVisible();
      if (hidden) {
        control->ShowWindow(SW_SHOWNA);
        control->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        katesting::PumpPending();
        control->ShowWindow(SW_HIDE);
      }
      HFONT made = nullptr;
      HFONT font = control->m_font;
      if (!font) {
        font = made = ::CreateFont(control->m_fontSize, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH | FF_SWISS, "Arial");
      }
      RECT client;
      control->GetClientRect(&client);
      const int room = client.right - client.left - control->m_margins.left - control->m_margins.right;
      const int width = CaptionWidth(screen, font, caption);
      if (made) ::DeleteObject(made);
      ++measured;
      std::printf("bar %d control %u \"%s\": %d of %d\n", bar, table.controls[i].id, caption.c_str(), width, room);
      if (width > room)
        cut.push_back("bar " + std::to_string(bar) + " \"" + caption + "\": " + std::to_string(width) + " > " +
                      std::to_string(room));
    }
  }
  ::ReleaseDC(nullptr, screen);
  EXPECT_GT(measured, 50);
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

// The captions of the right bar's stepped groups (Delay, Avg, Mag Th, Scale, Weight, Generator, ...) can be
// read on every screen: on a 256-colour one "256 Color Light" gives them black text, which must not stand on
// a black face. Readable here: some pixels of the caption differ from the colour most of it shows.
TEST_F(RunningProgram, TheStepCaptionsOfTheRightBarCanBeRead) {
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  katesting::PumpPending();
  const BarControlTable& table = kBarControls[kRightBar];
  int looked = 0;
  std::vector<std::string> unreadable;
  for (int i = 0; i < table.count; ++i) {
    if (table.controls[i].role != BarRole::StepCaption) continue;
    CBarButton* control = frame->Control(kRightBar, table.controls[i].id);
    if (!control || !control->m_hWnd || !control->IsWindowVisible() || Caption(*control).empty()) continue;
    RECT client;
    control->GetClientRect(&client);
    std::map<COLORREF, int> counts;
    for (int y = client.top + 1; y < client.bottom - 1; ++y)
      for (int x = client.left + 1; x < client.right - 1; ++x) ++counts[katesting::WindowPixel(control->m_hWnd, x, y)];
    auto most = std::max_element(counts.begin(), counts.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    ++looked;
    if (counts.size() < 2)
      unreadable.push_back("\"" + Caption(*control) + "\" shows nothing but " + std::to_string(most->first));
  }
  EXPECT_GE(looked, 5);
  EXPECT_TRUE(unreadable.empty()) << ::testing::PrintToString(unreadable);
}

}  // namespace
