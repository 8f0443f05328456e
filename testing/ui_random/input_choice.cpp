#include "input_choice.h"

#include <algorithm>
#include <string>

namespace uirandom {

namespace {

// The program's keys as its key table lists them ("What it does" in the README), each as a chord.
const std::vector<std::string> &KeyTable() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k = {
        // analyzer, spectrum, transfer, impulse, generator, scales
        "o", "p", "v", "Ctrl+i", "Shift+0", "Shift+1", "s", "0", "9", "8", "7", "6", "5", "Alt+0", "Alt+1", "Ctrl+n",
        "Ctrl+r", "t", "f", "h", "w", "m", "Alt+2", "Alt+3", "Alt+4", "Alt+Home", "Alt+End", "i", "r", "l", "F2", "F3",
        "F4", "F5", "Ctrl+space", "Ctrl+0", "g", "1", "2", "3", "4", "Ctrl+q", "Left", "Right", "Up", "Down",
        "Alt+Left", "Alt+Right", "Alt+Up", "Alt+Down", "KP_Add", "KP_Subtract", "Prior", "Next", "Alt+Prior",
        "Alt+Next",
        // references
        "space", "Ctrl+Delete", "Ctrl+Shift+Delete", "Alt+r", "Ctrl+s",
        // cursors
        "Ctrl+Left", "Ctrl+Right", "Ctrl+Shift+Left", "Ctrl+Shift+Right", "Ctrl+Alt+Left", "Ctrl+Alt+Right", "Ctrl+t",
        "Shift+p", "Shift+l", "Ctrl+Shift+p", "Ctrl+Shift+l", "Ctrl+h", "Shift+Left", "Shift+Right", "Ctrl+Shift+t",
        "Ctrl+x",
        // presets, options, files, devices
        "Ctrl+Alt+0", "Ctrl+Shift+0", "Alt+p", "z", "Alt+o", "Alt+a", "Alt+g", "Alt+i", "Alt+z", "Alt+d", "Alt+l",
        "Alt+x", "Alt+v", "Ctrl+p", "x", "Tab", "Shift+Tab", "Delete", "Ctrl+v", "Ctrl+m"};
    for (const char *f : {"F6", "F7", "F8", "F9", "F10"}) {
      k.push_back(f);
      k.push_back(std::string("Ctrl+") + f);
    }
    for (char c = 'a'; c <= 'e'; ++c) {
      const std::string letter(1, c);
      for (const char *m : {"", "Ctrl+", "Shift+", "Ctrl+Shift+"}) k.push_back(m + letter);
    }
    for (char c = '1'; c <= '9'; ++c) {
      const std::string digit(1, c);
      for (const char *m : {"Ctrl+", "Ctrl+Alt+", "Ctrl+Shift+"}) k.push_back(m + digit);
    }
    return k;
  }();
  return keys;
}

// The keys every dialog and menu answers; Alt pressed and let go alone puts a window's menu bar into its title mode.
const std::vector<std::string> kMovingKeys = {"Tab", "Shift+Tab", "Return", "Escape", "Left", "Right", "Up", "Down",
                                              "space", "Home", "End", "Alt+space", "Alt_L"};

RECT Inset(const RECT &r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }
bool Empty(const RECT &r) { return r.right <= r.left || r.bottom <= r.top; }
bool Inside(const RECT &r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

MainParts PartsOf(const RECT &m) {
  // As the main window lays itself out: the caption, the menu bar below it, the headline bars, the right bar of
  // buttons and read-outs, the bottom bar with the reference swatches, the graph between them.
  const int w = m.right - m.left;
  MainParts p{};
  p.caption = RECT{m.left, m.top, m.right, m.top + 21};
  p.closeButton = RECT{m.right - 34, m.top, m.right, m.top + 24};
  p.menuBar = RECT{m.left, m.top + 21, m.left + w / 2, m.top + 40};
  p.topBar = RECT{m.left, m.top + 40, m.right, m.top + 80};
  p.rightBar = RECT{m.right - w * 11 / 100, p.topBar.bottom, m.right, m.bottom};
  p.bottomBar = RECT{m.left, m.bottom - 40, p.rightBar.left, m.bottom};
  p.graph = RECT{m.left, p.topBar.bottom, p.rightBar.left, p.bottomBar.top};
  return p;
}

int InputChoice::below(int n) { return n <= 1 ? 0 : static_cast<int>(random_() % static_cast<uint64_t>(n)); }

POINT InputChoice::pointIn(const RECT &r) {
  return POINT{r.left + below(std::max<int>(1, r.right - r.left)), r.top + below(std::max<int>(1, r.bottom - r.top))};
}

int InputChoice::pauseMs() { return 60 + below(300); }

POINT InputChoice::target(const Scene &scene) {
  const int roll = below(100);
  if (!scene.others.empty() && roll < 45) {
    // Most often the top-most window (a dialog in front), sometimes one behind it.
    const RECT &w = below(3) ? scene.others.back() : scene.others[static_cast<size_t>(below(static_cast<int>(scene.others.size())))];
    return pointIn(Inset(w, 2));
  }
  if (Empty(scene.main) || roll >= 92) return pointIn(scene.screen);
  const MainParts parts = PartsOf(scene.main);
  const int part = below(100);
  POINT p{};
  if (part < 15)
    p = pointIn(parts.menuBar);
  else if (part < 25)
    p = pointIn(parts.topBar);
  else if (part < 50)
    p = pointIn(parts.rightBar);
  else if (part < 75)
    p = pointIn(parts.bottomBar);
  else if (part < 95)
    p = pointIn(parts.graph);
  else
    p = pointIn(parts.caption);
  if (Inside(parts.closeButton, p)) p.x = parts.closeButton.left - 1 - below(60);
  return p;
}

std::string InputChoice::key() {
  const int roll = below(100);
  if (roll < 55) return KeyTable()[static_cast<size_t>(below(static_cast<int>(KeyTable().size())))];
  if (roll < 85) return kMovingKeys[static_cast<size_t>(below(static_cast<int>(kMovingKeys.size())))];
  return "Alt+" + std::string(1, static_cast<char>('a' + below(26)));
}

std::string InputChoice::text() {
  static const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
  std::string typed;
  for (int n = 1 + below(12); n > 0; --n) typed += letters[static_cast<size_t>(below(static_cast<int>(letters.size())))];
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();  // a line of text ends with its last word
  return typed.empty() ? "1" : typed;
}

Input InputChoice::next(const Scene &scene) {
  Input input;
  const int roll = below(100);
  if (roll < 34) {
    input.kind = Input::kClick;
  } else if (roll < 42) {
    input.kind = Input::kRightClick;
  } else if (roll < 47) {
    input.kind = Input::kDoubleClick;
  } else if (roll < 55) {
    input.kind = Input::kDrag;
    // On the graph most of the time (zoom, handles, cursors); else anywhere on a window (bars, captions).
    const RECT from = !Empty(scene.main) && below(4) ? PartsOf(scene.main).graph : RECT{};
    const POINT a = Empty(from) ? target(scene) : pointIn(from);
    const RECT to = Empty(from) ? scene.screen : from;
    const POINT b = below(2) ? pointIn(to) : POINT{a.x + below(81) - 40, a.y + below(81) - 40};
    input.x = a.x;
    input.y = a.y;
    input.toX = std::clamp<int>(b.x, scene.screen.left, scene.screen.right - 1);
    input.toY = std::clamp<int>(b.y, scene.screen.top, scene.screen.bottom - 1);
    return input;
  } else if (roll < 93) {
    input.kind = Input::kKey;
    input.key = key();
    return input;
  } else {
    input.kind = Input::kText;
    input.text = text();
    return input;
  }
  const POINT p = target(scene);
  input.x = p.x;
  input.y = p.y;
  return input;
}

}  // namespace uirandom
