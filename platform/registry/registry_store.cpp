// The registry's keys and values as rows of its database.
#include "registry_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <thread>

#include <win32/registry.h>

#include "registry_names.h"

namespace w32reg {
namespace {

// Runs of a transaction again after a passing conflict, before giving up.
constexpr int kBusyRetries = 3;

}  // namespace

int64_t FileTimeNow() {
  using namespace std::chrono;
  constexpr int64_t kUnixEpochAsFileTime = 116444736000000000LL;
  auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return kUnixEpochAsFileTime + since / 100;
}

void RegistryStore::Begin(bool write) { db_->Exec(write ? "BEGIN IMMEDIATE" : "BEGIN"); }

void RegistryStore::Commit() { db_->Exec("COMMIT"); }

void RegistryStore::Rollback() {
  if (!sqlite3_get_autocommit(db_->raw())) sqlite3_exec(db_->raw(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool RegistryStore::ShouldRetry(const SqlError &error, int attempt) {
  // A plain "busy" comes after the busy wait ran out: another process holds
  // the file, and waiting again would only make the caller hang longer. The
  // other kinds (a stale read snapshot, a recovery in progress, a lock inside
  // this process) clear up when the transaction is simply run again.
  int primary = error.primary();
  if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) return false;
  if (error.code == SQLITE_BUSY || attempt >= kBusyRetries) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(10 << attempt));
  return true;
}

LONG RegistryStore::ErrorFor(const SqlError &error) {
  switch (error.primary()) {
    case SQLITE_FULL: return ERROR_DISK_FULL;
    case SQLITE_TOOBIG: return ERROR_INVALID_PARAMETER;
    case SQLITE_NOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return ERROR_ACCESS_DENIED;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return ERROR_REGISTRY_CORRUPT;
    default: return ERROR_REGISTRY_IO_FAILED;
  }
}

bool RegistryStore::KeyExists(int64_t id) {
  auto stmt = db_->Prepare("SELECT 1 FROM keys WHERE id=?1");
  return stmt.Bind(1, id).Step();
}

std::optional<int64_t> RegistryStore::FindSubKey(int64_t parent, std::string_view name) {
  auto stmt = db_->Prepare("SELECT id FROM keys WHERE parent=?1 AND fold=?2");
  stmt.Bind(1, parent).Bind(2, FoldName(name));
  if (!stmt.Step()) return std::nullopt;
  return stmt.Int(0);
}

std::optional<int64_t> RegistryStore::FindPath(int64_t start, const std::vector<std::string> &names) {
  int64_t id = start;
  for (const std::string &name : names) {
    auto child = FindSubKey(id, name);
    if (!child) return std::nullopt;
    id = *child;
  }
  return id;
}

int64_t RegistryStore::CreateSubKey(int64_t parent, std::string_view name) {
  int64_t now = FileTimeNow();
  auto stmt = db_->Prepare("INSERT INTO keys(parent, name, fold, written) VALUES(?1, ?2, ?3, ?4)");
  stmt.Bind(1, parent).Bind(2, name).Bind(3, FoldName(name)).Bind(4, now).Run();
  int64_t id = sqlite3_last_insert_rowid(db_->raw());
  Touch(parent);
  return id;
}

int64_t RegistryStore::CreatePath(int64_t start, const std::vector<std::string> &names,
                                  bool *created) {
  int64_t id = start;
  *created = false;
  for (const std::string &name : names) {
    auto child = FindSubKey(id, name);
    *created = !child;
    id = child ? *child : CreateSubKey(id, name);
  }
  return id;
}

bool RegistryStore::HasSubKeys(int64_t id) {
  auto stmt = db_->Prepare("SELECT 1 FROM keys WHERE parent=?1 LIMIT 1");
  return stmt.Bind(1, id).Step();
}

std::optional<SubKeyRow> RegistryStore::SubKeyAt(int64_t parent, DWORD index) {
  auto stmt = db_->Prepare(
      "SELECT name, written FROM keys WHERE parent=?1 ORDER BY fold LIMIT 1 OFFSET ?2");
  stmt.Bind(1, parent).Bind(2, static_cast<int64_t>(index));
  if (!stmt.Step()) return std::nullopt;
  return SubKeyRow{stmt.Text(0), stmt.Int(1)};
}

void RegistryStore::DeleteKey(int64_t id) {
  int64_t parent = 0;
  {
    auto stmt = db_->Prepare("SELECT parent FROM keys WHERE id=?1");
    if (stmt.Bind(1, id).Step()) parent = stmt.Int(0);
  }
  db_->Prepare("DELETE FROM vals WHERE key=?1").Bind(1, id).Run();
  db_->Prepare("DELETE FROM keys WHERE id=?1").Bind(1, id).Run();
  if (parent != 0) Touch(parent);
}

void RegistryStore::DeleteTree(int64_t id, bool withSelf) {
  // The values of the key itself go as well; the key row only `withSelf`.
  db_->Prepare(
         "WITH RECURSIVE below(id) AS (SELECT ?1 UNION ALL "
         "  SELECT keys.id FROM keys JOIN below ON keys.parent=below.id) "
         "DELETE FROM vals WHERE key IN below")
      .Bind(1, id)
      .Run();
  db_->Prepare(
         "WITH RECURSIVE below(id) AS (SELECT ?1 UNION ALL "
         "  SELECT keys.id FROM keys JOIN below ON keys.parent=below.id) "
         "DELETE FROM keys WHERE id IN below AND id<>?1")
      .Bind(1, id)
      .Run();
  if (withSelf) {
    DeleteKey(id);
  } else {
    Touch(id);
  }
}

bool RegistryStore::TreeHasValues(int64_t id) {
  auto stmt = db_->Prepare(
      "WITH RECURSIVE below(id) AS (SELECT ?1 UNION ALL "
      "  SELECT keys.id FROM keys JOIN below ON keys.parent=below.id) "
      "SELECT 1 FROM vals WHERE key IN below LIMIT 1");
  return stmt.Bind(1, id).Step();
}

std::optional<ValueRow> RegistryStore::GetValue(int64_t key, std::string_view name) {
  auto stmt = db_->Prepare("SELECT name, type, data FROM vals WHERE key=?1 AND fold=?2");
  stmt.Bind(1, key).Bind(2, FoldName(name));
  if (!stmt.Step()) return std::nullopt;
  std::string_view data = stmt.Blob(2);
  return ValueRow{stmt.Text(0), static_cast<DWORD>(stmt.Int(1)), std::string(data)};
}

void RegistryStore::SetValue(int64_t key, std::string_view name, DWORD type, const void *data,
                             size_t size) {
  // An existing value keeps its place in the enumeration and its name's case.
  auto stmt = db_->Prepare(
      "INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT(key, fold) DO UPDATE SET type=excluded.type, data=excluded.data");
  stmt.Bind(1, key).Bind(2, name).Bind(3, FoldName(name)).Bind(4, static_cast<int64_t>(type));
  stmt.BindBlob(5, data, size).Run();
  Touch(key);
}

bool RegistryStore::DeleteValue(int64_t key, std::string_view name) {
  db_->Prepare("DELETE FROM vals WHERE key=?1 AND fold=?2").Bind(1, key).Bind(2, FoldName(name)).Run();
  bool deleted = sqlite3_changes(db_->raw()) > 0;
  if (deleted) Touch(key);
  return deleted;
}

std::optional<ValueRow> RegistryStore::ValueAt(int64_t key, DWORD index) {
  auto stmt = db_->Prepare(
      "SELECT name, type, data FROM vals WHERE key=?1 ORDER BY id LIMIT 1 OFFSET ?2");
  stmt.Bind(1, key).Bind(2, static_cast<int64_t>(index));
  if (!stmt.Step()) return std::nullopt;
  std::string_view data = stmt.Blob(2);
  return ValueRow{stmt.Text(0), static_cast<DWORD>(stmt.Int(1)), std::string(data)};
}

KeyInfo RegistryStore::Info(int64_t key) {
  KeyInfo info;
  {
    auto stmt = db_->Prepare(
        "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0) FROM keys WHERE parent=?1");
    stmt.Bind(1, key).Step();
    info.subKeys = static_cast<DWORD>(stmt.Int(0));
    info.maxSubKeyName = static_cast<DWORD>(stmt.Int(1));
  }
  {
    auto stmt = db_->Prepare(
        "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0), "
        "coalesce(max(length(data)), 0) FROM vals WHERE key=?1");
    stmt.Bind(1, key).Step();
    info.values = static_cast<DWORD>(stmt.Int(0));
    info.maxValueName = static_cast<DWORD>(stmt.Int(1));
    info.maxValueData = static_cast<DWORD>(stmt.Int(2));
  }
  {
    auto stmt = db_->Prepare("SELECT written FROM keys WHERE id=?1");
    if (stmt.Bind(1, key).Step()) info.written = stmt.Int(0);
  }
  return info;
}

void RegistryStore::Touch(int64_t key) {
  db_->Prepare("UPDATE keys SET written=?2 WHERE id=?1").Bind(1, key).Bind(2, FileTimeNow()).Run();
}

LONG RegistryStore::Flush() {
  // Committed writes are in the log file, or were copied into the database
  // file by a checkpoint, which synchronises the file when it completes. A
  // passive checkpoint moves what it can without waiting for readers;
  // synchronising the log then covers everything that is left. The log is
  // opened separately: SQLite keeps no locks on it, so closing it is safe.
  int rc = sqlite3_wal_checkpoint_v2(db_->raw(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
    return ErrorFor(SqlError{rc, sqlite3_errmsg(db_->raw())});
  }
  int fd = ::open((path_ + "-wal").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
  int synced = ::fsync(fd);
  ::close(fd);
  return synced == 0 ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

}  // namespace w32reg
