// Starting an external program of the list: its arguments and its start
// from an argument vector (never through a shell), in its own folder.
#pragma once

#include "KaAppJumpList.h"

#include <string>
#include <vector>

// The program's arguments: its path, "/jump" and "/nosplash" for a sibling
// program, then the last wave file written, or else the last text file
// exported, when the entry hands one over.
std::vector<std::string> ExternalProgramArguments(const JumpEntry& entry, const char* lastWave, const char* lastText);
// A command line whose splitting by the documented rules gives back exactly these arguments.
std::string QuotedCommandLine(const std::vector<std::string>& arguments);
// The folder of a program path (up to its last separator), "" without one.
std::string ProgramFolderOf(const std::string& path);
// Starts the program with these arguments in its own folder; false when it cannot be started.
bool StartExternalProgram(const std::string& path, const std::vector<std::string>& arguments);
