// Starting a program from an argument vector (never through a shell), in its
// own folder.
#pragma once

#include <string>
#include <vector>

// A command line whose splitting by the documented rules gives back exactly these arguments.
std::string QuotedCommandLine(const std::vector<std::string>& arguments);
// The folder of a program path (up to its last separator), "" without one.
std::string ProgramFolderOf(const std::string& path);
// Starts the program with these arguments in its own folder; false when it cannot be started.
bool StartExternalProgram(const std::string& path, const std::vector<std::string>& arguments);
