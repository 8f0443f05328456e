// Whether the program is closing for good: its main window closes or is gone. From then on nothing opens
// the sound card again.
#pragma once

bool ProgramClosing();
void SetProgramClosing(bool closing);
