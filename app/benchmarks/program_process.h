// The program started as the benchmark runs it: from a program folder of
// its choice, on a registry and a window channel in a folder of its own,
// headless on a screen of a size or on an X server, through /jump /nosplash,
// closing itself after a time; its standard error, with the debugger's lines
// (which name its boxes), goes to a file of that folder.
#pragma once

#include <sys/types.h>

#include <string>

namespace kabench {

struct ProgramStart {
  std::string program;   // the program file
  std::string dir;       // the folder of its registry, window channel and standard error
  std::string screen;    // the headless screen, "1920x1080"
  std::string xServer;   // the X server (":72"); "" headless
  int quitAfterSeconds;  // KA_QUIT_AFTER
};

// The process, -1 when it could not be made.
pid_t StartProgram(const ProgramStart& start);
// Where the program's standard error goes.
std::string ErrorsFile(const std::string& dir);
// Ends a program that is not measured: asked to close, at once when it is not
// yet handling the signal, and killed when it does not end within 10 s.
void StopProgram(pid_t pid);

}  // namespace kabench
