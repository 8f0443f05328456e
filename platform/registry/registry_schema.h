// The layout of the registry database.
//
// keys: one row per key; the three predefined keys are the rows 1 to 3 with
//   parent 0. `fold` is the name in comparison form (see FoldName); `name`
//   keeps the case it was created with. Ids are never reused, so an open
//   handle to a deleted key can tell it is gone.
// vals: one row per value; the row id keeps the order values were first set.
//   `name` is "" for the default value.
#pragma once

#include <cstdint>

namespace w32reg {

// Marks a database as a registry file of this program (PRAGMA application_id)
// and the layout version it holds (PRAGMA user_version).
constexpr int32_t kApplicationId = 0x51524547;
constexpr int kSchemaVersion = 1;

constexpr int64_t kClassesRootId = 1;
constexpr int64_t kCurrentUserId = 2;
constexpr int64_t kLocalMachineId = 3;

// The two tables exactly as created; a file whose tables were made otherwise
// (without the constraints the code relies on) is not ours.
constexpr const char *kCreateKeysTable =
    "CREATE TABLE keys("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  parent INTEGER NOT NULL,"
    "  name TEXT NOT NULL,"
    "  fold TEXT NOT NULL,"
    "  written INTEGER NOT NULL,"
    "  UNIQUE(parent, fold))";
constexpr const char *kCreateValsTable =
    "CREATE TABLE vals("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  key INTEGER NOT NULL,"
    "  name TEXT NOT NULL,"
    "  fold TEXT NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  UNIQUE(key, fold))";
constexpr const char *kInsertRootKeys =
    "INSERT INTO keys(id, parent, name, fold, written) VALUES"
    "  (1, 0, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT', 0),"
    "  (2, 0, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER', 0),"
    "  (3, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE', 0)";

}  // namespace w32reg
