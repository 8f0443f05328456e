// The words a device uses when its unit did not answer a memory's store or recall, or cannot be sent
// a program from a file: the user is told, and nothing is named after it.
#pragma once

#include <string>

namespace plugin {

// "Memory 2 could not be stored: the GRAPHI-Q does not answer." (kind as the device's own dialogs name
// its memories, action "stored" or "recalled", model as the unit is called).
inline std::string UnansweredMemoryText(const std::string& kind, int number, const std::string& action,
                                        const std::string& model) {
  return kind + " " + std::to_string(number) + " could not be " + action + ": the " + model +
         " does not answer.";
}

// "The program could not be sent: the GRAPHI-Q does not answer."
inline std::string UnansweredProgramText(const std::string& model) {
  return "The program could not be sent: the " + model + " does not answer.";
}

}  // namespace plugin
