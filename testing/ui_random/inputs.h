// One input of the random driver as a person makes it on the X server (a click, a drag, a key, typed text),
// as a line of text and back, so that the inputs a run printed can be sent again.
#pragma once

#include <optional>
#include <string>

typedef struct _XDisplay Display;  // as the X library declares it

namespace uirandom {

struct Input {
  enum Kind { kClick, kRightClick, kDoubleClick, kDrag, kKey, kText };
  Kind kind = kClick;
  int x = 0, y = 0, toX = 0, toY = 0;  // screen points: where it lands, where a drag ends
  std::string key;                    // a key as "Ctrl+Shift+a": modifiers, then the X keysym's name
  std::string text;                   // typed text: letters, digits and spaces
};

// "click 100 200", "rclick ...", "dclick ...", "drag 100 200 300 400", "key Alt+x", "type some text".
std::string Describe(const Input &input);
// The input a line of Describe stands for, also as a failure prints it ("[  12.3 s] click 100 200"); none when
// the line is no input.
std::optional<Input> ParseInput(const std::string &line);

// Sends the input to the server as the user's mouse and keyboard would.
void Send(Display *display, const Input &input);

// Whether a key is one that ends the program or the window it goes to without being asked (Alt+F4).
bool ClosesWindow(const std::string &key);

}  // namespace uirandom
