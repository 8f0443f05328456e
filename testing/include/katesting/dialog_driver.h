// Drives dialogs, message boxes and menus from a test: answers modal dialogs by template as they open,
// answers message boxes and keeps what they said, and sets and reads controls as a user would.
#pragma once

#include <katesting/ui_driver.h>
#include <win32/controls.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace katesting {

// Runs a handler inside each modal loop (dialog, message box shown on a display, menu) as it starts.
// Dialogs made from a resource template are matched by their integer id or name; anything else (message
// boxes, common dialogs, popup menus) goes to the fallback. A handler ends the dialog by pressing a button
// (PressButton, ClickButton) or with EndDialog; a dialog no handler ends keeps the test waiting.
class ModalHandlers {
 public:
  using Handler = std::function<void(HWND modal)>;
  ModalHandlers();
  ~ModalHandlers();
  ModalHandlers(const ModalHandlers &) = delete;
  ModalHandlers &operator=(const ModalHandlers &) = delete;
  void on(UINT templateId, Handler handler);
  void on(const std::string &templateName, Handler handler);
  void otherwise(Handler handler);
  // Template ids (0 for others) of the modal windows seen, in order.
  const std::vector<UINT> &seen() const { return seen_; }

 private:
  static void Observe(HWND modal, BOOL entering, void *self);
  int id_ = 0;
  std::map<UINT, Handler> byId_;
  std::map<std::string, Handler> byName_;
  Handler other_;
  std::vector<UINT> seen_;
};

// Answers message boxes for the life of the object: queued answers first, then each box's default button.
// Every box is recorded (text, caption, type, answer).
class MessageBoxes {
 public:
  MessageBoxes();
  ~MessageBoxes();
  MessageBoxes(const MessageBoxes &) = delete;
  MessageBoxes &operator=(const MessageBoxes &) = delete;
  void answerNext(int button) { answers_.push_back(button); }
  int count() const;
  W32MessageBoxRecord at(int index) const;

 private:
  static int Answer(HWND owner, const char *text, const char *caption, UINT type, void *self);
  std::vector<int> answers_;
};

// Controls of a dialog by id.
std::string ItemText(HWND dialog, int id);
std::string WindowText(HWND window);  // a dialog's caption
std::string TabText(HWND tabs, int index);  // the title of a tab control's tab
void SetItemText(HWND dialog, int id, const std::string &text);  // as typed: the control gets focus, then the text
// A button pressed from the program side (BM_CLICK), or clicked with the mouse at its centre.
void PressButton(HWND dialog, int id);
void ClickButton(HWND dialog, int id);
// Chooses a combo box item by its text (prefix, as CB_SELECTSTRING) and notifies as a user's choice does.
bool ChooseComboItem(HWND dialog, int id, const std::string &text);
// Puts text on the program's clipboard as a program does (open, empty, set, close); false when refused.
bool PutOnClipboard(const std::string &text);
// An up-down control's step as the control reports it to its parent (negative delta: up).
void StepUpDown(HWND parent, int id, int delta);
// The child dialog of an explorer file dialog that holds the template control id (null when none).
HWND FileDialogTemplateChild(HWND fileDialog, int id);
// The window that holds control id: a top-level window (parent null) or a window inside parent, such as a page.
HWND WindowWith(HWND parent, int id);
// The dropped list of this process's open combo box (null when none is open); other processes' windows are
// not looked at.
HWND DroppedComboList();
// The centre of a control in its own client coordinates.
POINT CentreOf(HWND control);
// The ids of the shown controls of the dialog, group boxes left out, whose rectangles meet the rectangle of
// control id (empty when none covers any part of it).
std::vector<int> ControlsOver(HWND dialog, int id);

}  // namespace katesting
