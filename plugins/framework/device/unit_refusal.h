// The message a device shows when a memory (or program) of a unit that does not answer could not
// be stored or recalled, in the words of the device's own dialogs.
#pragma once

#include <string>

namespace plugin {

// "<word> <number> could not be <deed>: the <unit> does not answer."
inline std::string NotAnsweredText(const std::string& word, int number, const std::string& deed,
                                   const std::string& unit) {
  return word + " " + std::to_string(number) + " could not be " + deed + ": the " + unit + " does not answer.";
}

}  // namespace plugin
