// Finding, checking and starting the registry's database file.
#pragma once

#include <memory>
#include <string>

#include <win32/types.h>

#include "sqlite_db.h"

namespace w32reg {

// $KA_REGISTRY when set, else $XDG_CONFIG_HOME/quentro/registry.db, else
// ~/.config/quentro/registry.db.
std::string ResolveRegistryPath();

struct OpenedFile {
  std::unique_ptr<Database> db;  // null on failure
  LONG error = 0;                // ERROR_SUCCESS, ERROR_CANTOPEN or ERROR_BADDB
  std::string notice;            // what to tell the user, empty when nothing
};

// Opens the registry file at `path`, creating it and its folders when
// missing. A file that is not a registry database of ours is moved aside to
// a kept copy and replaced by a fresh one; `notice` then says so. A file of a
// newer version is left alone and gives ERROR_BADDB.
OpenedFile OpenRegistryFile(const std::string &path);

}  // namespace w32reg
