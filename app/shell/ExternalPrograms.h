// Starting an external program of the list: its arguments.
#pragma once

#include "KaAppJumpList.h"
#include "ProgramStart.h"

#include <string>
#include <vector>

// The program's arguments: its path, "/jump" and "/nosplash" for a sibling
// program, then the last wave file written, or else the last text file
// exported, when the entry hands one over.
std::vector<std::string> ExternalProgramArguments(const JumpEntry& entry, const char* lastWave, const char* lastText);
