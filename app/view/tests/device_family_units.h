// The plug-in families tried in the main frame: for each, one build of its
// plug-in, how Add External Device names it, and a simulated unit of its
// own (on a serial pseudo-terminal registered as COM 1, or on the host's
// MIDI ports) whose state a test compares before and after an edit.
#pragma once

#include <win32/types.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace families {

// The host's MIDI port the units of the MIDI families listen on ("Virtual MIDI 2").
constexpr unsigned kMidiPort = 1;

// A simulated unit as the test drives it: it answers what reached it, and its state can be compared.
struct UnitRig {
  virtual ~UnitRig() = default;
  virtual void Pump() {}
  virtual std::string State() = 0;
};

struct Family {
  const char* build;     // the plug-in build tried
  const char* library;   // its library in the build
  const char* clsid;
  const char* typeName;  // its entry in Add External Device's Type list
  UINT configDialog;     // its configuration dialog's template
  bool hostMidi;         // it talks through the host's MIDI ports
  bool edges;            // the channel shown has crossover edges or cut filters in view (as its rig sets the unit)
  bool curve;            // its plug-in gives the filters' types (IEqDevice2): the calculated EQ curve is drawn;
                         // without them the program has nothing to compute the curve from and draws it flat
  std::function<std::unique_ptr<UnitRig>()> unit;
  // Fills the configuration dialog where taking it as it comes finds no unit (null: OK as it comes).
  std::function<void(HWND dialog)> configure = nullptr;
  // The dialogs that come up in turn after the configuration (one it opens, a note the plug-in shows once as it
  // first connects), and how the test answers each.
  struct Dialog {
    UINT id;
    std::function<void(HWND dialog)> answer;
  };
  std::vector<Dialog> dialogs = {};
  // The Devices menu's channel that holds the rig's filters, chosen as a user would (null: the first one that
  // shows filters once read).
  const char* channel = nullptr;
};

const std::vector<Family>& AllFamilies();

// A family by its build's name, in a test's name.
inline void PrintTo(const Family& family, std::ostream* out) { *out << family.build; }

}  // namespace families
