// Where a colour scheme's background picture is on this machine.
#pragma once

#include <string>

// The stored path when its file is there; else, for a path into a "Backgrounds" folder (a scheme made where
// the program lived in another folder, or on another machine), the file of that name below this program's
// own folder; "" when neither is there.
std::string FindSchemeBackground(const std::string& stored, const std::string& programFolder);
