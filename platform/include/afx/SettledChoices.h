// The drop-down lists of a window whose choice does more than store a value (a question, a new configuration,
// other controls filled or enabled) act once for each choice the user settles on.
//
// The keys move the choice of a dropped list at once, each move notified with CBN_SELCHANGE, and a list closed
// without a choice (Escape, a click elsewhere, the focus gone) puts back the item it dropped with, notified
// again. Acting on each of these would act on items the user only passed; and a question's box takes the
// focus, which closes the list and puts the old item back under the question that names the new one.
//
// Fed every WM_COMMAND of the window before its own handling, Hold swallows the selection changes of a dropped
// list, and when the list closes on another item than it dropped with, it hands the window that change as one
// CBN_SELCHANGE before the CBN_CLOSEUP goes on. A change of a closed list (the keys, the wheel, the program's
// own notices) passes as it came.
//
// A window that refreshes itself from a model asks Dropped before it does: a list the user holds open is left
// as the user moved it (its choice and highlight), and the choice it settles on is taken once when it closes.
#pragma once

#include <win32/types.h>

#include <map>

class SettledChoices {
 public:
  // True when the notification is held back: the window does nothing more with it.
  bool Hold(WPARAM wParam, LPARAM lParam);
  // The same for a command target that is routed a control's notification by its id and code: the control is
  // the window's child of that id.
  bool Hold(HWND window, UINT id, int code);
  // Whether one of the window's lists is dropped now (the user holds it).
  bool Dropped() const;

 private:
  std::map<HWND, LRESULT> m_droppedWith;  // each dropped list of the window and the item it dropped with
};

// A window of the class library whose lists of choices all act on the item each settles on: its commands pass
// through the holder before its own handling.
template <class Window>
class WithSettledChoices : public Window {
 public:
  using Window::Window;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    return m_choices.Hold(wParam, lParam) || Window::OnCommand(wParam, lParam);
  }

 protected:
  SettledChoices m_choices;  // a subclass that takes a list's notices before this does holds them here first
};
