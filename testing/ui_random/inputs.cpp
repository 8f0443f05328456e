/*
 * Turns an input into a line of text, reads such a line back, and plays the input on an X display
 * through the XTest helpers. Writing and reading take their kind words from one table, so the two
 * stay in step. Key chords stay plain strings until they are sent or tested for closing a window,
 * and are split only then.
 */
#include "inputs.h"

#include <katesting/xvfb.h>

#include <X11/Xlib.h>

#include <sstream>

namespace uirandom {

namespace {

struct Chord {
  bool ctrl = false, alt = false, shift = false;
  std::string name;  // the keysym's name
};

// Strips known modifiers from the front until none is left: "Ctrl+Shift+a" sets ctrl and shift and
// leaves "a". An unknown modifier stays in the name, as does a plus sign at either end, so a lone
// "+" is not split.
Chord ParseChord(const std::string &key) {
  Chord chord;
  std::string rest = key;
  for (;;) {
    const size_t plus = rest.find('+');
    if (plus == std::string::npos || plus == 0 || plus + 1 == rest.size()) break;
    const std::string modifier = rest.substr(0, plus);
    if (modifier == "Ctrl")
      chord.ctrl = true;
    else if (modifier == "Alt")
      chord.alt = true;
    else if (modifier == "Shift")
      chord.shift = true;
    else
      break;
    rest = rest.substr(plus + 1);
  }
  chord.name = rest;
  return chord;
}

const char *KindWord(Input::Kind kind) {
  switch (kind) {
    case Input::kClick: return "click";
    case Input::kRightClick: return "rclick";
    case Input::kDoubleClick: return "dclick";
    case Input::kDrag: return "drag";
    case Input::kKey: return "key";
    case Input::kText: return "type";
  }
  return "?";
}

}  // namespace

std::string Describe(const Input &input) {
  std::ostringstream line;
  line << KindWord(input.kind);
  switch (input.kind) {
    case Input::kKey: line << ' ' << input.key; break;
    case Input::kText: line << ' ' << input.text; break;
    case Input::kDrag: line << ' ' << input.x << ' ' << input.y << ' ' << input.toX << ' ' << input.toY; break;
    default: line << ' ' << input.x << ' ' << input.y;
  }
  return line.str();
}

std::optional<Input> ParseInput(const std::string &line) {
  // Skips a leading time stamp by starting after the first closing bracket; a line without one is
  // read from its beginning.
  const size_t stamp = line.find(']');
  std::istringstream in(stamp == std::string::npos ? line : line.substr(stamp + 1));
  std::string word;
  if (!(in >> word)) return std::nullopt;
  Input input;
  for (Input::Kind kind : {Input::kClick, Input::kRightClick, Input::kDoubleClick, Input::kDrag, Input::kKey, Input::kText})
    if (word == KindWord(kind)) {
      input.kind = kind;
      if (kind == Input::kKey) {
        if (!(in >> input.key)) return std::nullopt;
      } else if (kind == Input::kText) {
        // Takes the rest of the line, so spaces between words survive while those before the first
        // word are dropped.
        std::getline(in >> std::ws, input.text);
      } else if (!(in >> input.x >> input.y) || (kind == Input::kDrag && !(in >> input.toX >> input.toY))) {
        return std::nullopt;
      }
      return input;
    }
  return std::nullopt;
}

void Send(Display *display, const Input &input) {
  switch (input.kind) {
    case Input::kClick: katesting::XTestClick(display, input.x, input.y); break;
    case Input::kRightClick: katesting::XTestClick(display, input.x, input.y, 3); break;
    case Input::kDoubleClick: katesting::XTestDoubleClick(display, input.x, input.y); break;
    case Input::kDrag: katesting::XTestDrag(display, input.x, input.y, input.toX, input.toY); break;
    case Input::kText: katesting::XTestType(display, input.text); break;
    case Input::kKey: {
      const Chord chord = ParseChord(input.key);
      const KeySym keysym = XStringToKeysym(chord.name.c_str());
      // A name X does not know gives NoSymbol, and then no key is sent.
      if (keysym != NoSymbol) katesting::XTestKey(display, keysym, chord.alt, chord.shift, chord.ctrl);
      break;
    }
  }
}

bool ClosesWindow(const std::string &key) {
  const Chord chord = ParseChord(key);
  // Ctrl and Shift are not looked at, so "Ctrl+Alt+F4" counts as well.
  return chord.alt && chord.name == "F4";
}

}  // namespace uirandom
