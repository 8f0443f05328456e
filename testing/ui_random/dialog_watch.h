// The random driver's care of the program's other windows: a file or print dialog is closed at once (nothing is
// saved or printed), any other window that has stood for a minute is closed (Escape, a window manager's close,
// Enter, in turn), and one that still stands a minute after that is stuck. Tool windows that belong beside the
// main window as long as their mode is on (the device's EQ window) are left alone.
#pragma once

#include "scene_reader.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace uirandom {

class DialogWatch {
 public:
  using Clock = std::chrono::steady_clock;
  // `send` carries out one step of closing, as a line the run's history keeps ("key Escape", ...); it gets the
  // window and which of Escape (0), a window manager's close (1) and Enter (2; never for a file dialog).
  using CloseStep = std::function<void(const ShownWindow &, int)>;
  DialogWatch(std::chrono::seconds patience, CloseStep step) : patience_(patience), step_(std::move(step)) {}

  // Looks at the windows shown now and closes what is due. Returns the window that is stuck (empty name: none).
  std::string look(const std::vector<ShownWindow> &shown, Clock::time_point now);
  // How many file and print dialogs were closed, and how many other windows outstayed their minute.
  int fileDialogsClosed() const { return fileDialogs_; }
  int windowsClosed() const { return overstayed_; }

  // Whether a caption is one of a file or print dialog's.
  static bool IsFileOrPrintDialog(const std::string &caption);
  // Whether a window stays beside the main window while its mode is on.
  static bool IsLasting(const std::string &caption);
  // The caption two shown windows of one size have at once (two sheets or dialogs of one kind, as no user can
  // open them); empty when there is none. A box that a dialog shows with its own caption has another size;
  // menus (no caption) and the program's message boxes ("ka") are left out.
  static std::string ShownTwice(const std::vector<ShownWindow> &shown);

 private:
  struct Seen {
    std::string name;
    Clock::time_point since;
    bool closing = false;
    Clock::time_point closingSince, lastStep;
    int steps = 0;
    bool fileDialog = false;
  };
  std::chrono::seconds patience_;
  CloseStep step_;
  std::map<unsigned long, Seen> seen_;
  int fileDialogs_ = 0, overstayed_ = 0;
};

}  // namespace uirandom
