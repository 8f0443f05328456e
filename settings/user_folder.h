// The folder of the files the program writes for its user as it runs (the
// references of the last exit, the reference comments, the log, the delay
// locator's recordings), beside the user's settings and apart from the
// program folder, which may be shared and read-only: $XDG_DATA_HOME/quentro,
// else ~/.local/share/quentro.
#pragma once

#include <win32/types.h>

#include <optional>
#include <string>

// The folder with its trailing "/", made (with its parents) when missing.
W32_API std::string UserFolder();

// The user's own copy of a file of the folder: its path in UserFolder().
W32_API std::string UserFile(const char* name);

// Why the folder could not be made, for telling the user.
struct UserFolderFault {
  std::string folder;  // without the trailing "/"
  std::string reason;
};

// The fault of the folder the first time it could not be made, given once:
// later calls give nothing, so that the user is told once per run.
W32_API std::optional<UserFolderFault> TakeUserFolderFault();
