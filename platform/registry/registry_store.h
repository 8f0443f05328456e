// The registry's keys and values as rows of its database.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <win32/types.h>

#include "sqlite_db.h"

namespace w32reg {

struct ValueRow {
  std::string name;
  DWORD type = 0;
  std::string data;
};

struct SubKeyRow {
  std::string name;
  int64_t written = 0;  // last write, 100-ns units since 1601 (FILETIME)
};

struct KeyInfo {
  DWORD subKeys = 0;
  DWORD maxSubKeyName = 0;  // characters, without the terminator
  DWORD values = 0;
  DWORD maxValueName = 0;  // characters, without the terminator
  DWORD maxValueData = 0;  // bytes
  int64_t written = 0;
};

class RegistryStore {
 public:
  RegistryStore(std::unique_ptr<Database> db, std::string path)
      : db_(std::move(db)), path_(std::move(path)) {}

  const std::string &path() const { return path_; }

  // Runs `body` (returning an error code) in one transaction; a write
  // transaction takes the file's write lock at once, waiting while another
  // process writes. After a passing conflict the transaction is run again a
  // few times. A failure code from `body` rolls the transaction back.
  // Database failures come back as registry error codes.
  template <class Body>
  LONG Transact(bool write, Body &&body) {
    for (int attempt = 0;; ++attempt) {
      LONG result;
      try {
        Begin(write);
        result = body();
        if (result == 0) {
          Commit();
        } else {
          Rollback();
        }
        return result;
      } catch (const SqlError &error) {
        Rollback();
        if (!ShouldRetry(error, attempt)) return ErrorFor(error);
      } catch (const std::bad_alloc &) {
        Rollback();
        return ErrorFor(SqlError{7 /* SQLITE_NOMEM */, "out of memory"});
      }
    }
  }

  bool KeyExists(int64_t id);
  std::optional<int64_t> FindSubKey(int64_t parent, std::string_view name);
  // Walks `names` down from `start`; nothing when a key on the way is missing.
  std::optional<int64_t> FindPath(int64_t start, const std::vector<std::string> &names);
  int64_t CreateSubKey(int64_t parent, std::string_view name);
  // Walks `names` down from `start`, creating the keys that are missing;
  // *created tells whether the last one was created.
  int64_t CreatePath(int64_t start, const std::vector<std::string> &names, bool *created);
  bool HasSubKeys(int64_t id);
  std::optional<SubKeyRow> SubKeyAt(int64_t parent, DWORD index);
  // Removes a key with its values (not its sub-keys: the caller checks).
  void DeleteKey(int64_t id);
  // Removes the values of `id` and every key below it; `id` itself too
  // when `withSelf`.
  void DeleteTree(int64_t id, bool withSelf);
  // Whether `id` or a key below it holds a value.
  bool TreeHasValues(int64_t id);

  std::optional<ValueRow> GetValue(int64_t key, std::string_view name);
  void SetValue(int64_t key, std::string_view name, DWORD type, const void *data, size_t size);
  bool DeleteValue(int64_t key, std::string_view name);
  std::optional<ValueRow> ValueAt(int64_t key, DWORD index);

  KeyInfo Info(int64_t key);
  // Marks the key as written now.
  void Touch(int64_t key);

  // Forces every committed write to the disk.
  LONG Flush();

 private:
  void Begin(bool write);
  void Commit();
  void Rollback();
  static bool ShouldRetry(const SqlError &error, int attempt);
  static LONG ErrorFor(const SqlError &error);

  std::unique_ptr<Database> db_;
  std::string path_;
};

// The current time as a FILETIME count.
int64_t FileTimeNow();

}  // namespace w32reg
