// What the random driver does next: an input drawn from a seeded generator, weighted to the program's windows
// (the main window's menu bar, button bars, graph and reference swatches, the dialogs in front of it) and to the
// keys the program answers (its key table, Tab, Enter, Escape, the arrows, Alt with a letter, typed text).
#pragma once

#include "inputs.h"

#include <win32/types.h>

#include <cstdint>
#include <random>
#include <vector>

namespace uirandom {

// The windows as they stand on the screen now: the main window (empty when it is not shown) and the program's
// other shown windows, top-most last.
struct Scene {
  RECT screen{};
  RECT main{};
  std::vector<RECT> others;
};

// The parts of the main window the driver aims at, from its place on the screen.
struct MainParts {
  RECT caption, menuBar, topBar, rightBar, bottomBar, graph;
  RECT closeButton;  // the caption's close button: never clicked (it ends the program)
};
MainParts PartsOf(const RECT &main);

class InputChoice {
 public:
  explicit InputChoice(uint64_t seed) : random_(seed) {}
  Input next(const Scene &scene);
  // A pause after an input, in milliseconds, as a quick user's.
  int pauseMs();
  // Whether to go back to impulse mode with the print preview now (one input in 40).
  bool backToImpulsePreview() { return below(40) == 0; }

 private:
  int below(int n);  // 0 .. n-1
  POINT pointIn(const RECT &r);
  POINT target(const Scene &scene);  // where a click goes
  std::string key();
  std::string text();

  std::mt19937_64 random_;
};

}  // namespace uirandom
