/*
 * Builds the list in a fixed order, path first and at most one file last.
 */
#include "ExternalPrograms.h"

std::vector<std::string> ExternalProgramArguments(const JumpEntry& entry, const char* lastWave, const char* lastText) {
  std::vector<std::string> arguments{static_cast<const char*>(entry.path)};
  if (entry.tessra) {
    arguments.emplace_back("/jump");
    arguments.emplace_back("/nosplash");
  }
  // An entry taking both kinds gets the text file when no wave name is set.
  if (entry.wave && lastWave && lastWave[0])
    arguments.emplace_back(lastWave);
  else if (entry.text && lastText && lastText[0])
    arguments.emplace_back(lastText);
  return arguments;
}
