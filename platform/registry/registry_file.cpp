// Finding, checking and starting the registry's database file.
//
// Durability: the file runs in write-ahead-log mode with synchronous=NORMAL.
// A commit has then written its frames to the log file with write() before it
// returns, so the operating system holds them and a crash (or kill) of the
// process cannot lose a completed call. The log is synchronised to the disk
// at checkpoints (and by RegFlushKey), so a power cut may lose the last
// writes but never leaves the file inconsistent. A synchronisation per write
// (synchronous=FULL) would make each setting cost a disk flush.
//
// Several processes may use the file at once: the log mode lets readers work
// beside a writer, writers wait for each other (busy timeout), and the
// start-up checks below run under an exclusive lock on "<file>.lock" so that
// two processes never both repair the same file.
#include "registry_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include <tqlog.h>
#include <win32/registry.h>

#include "registry_schema.h"

namespace w32reg {
namespace {

namespace fs = std::filesystem;

// How long a call waits for another process's write before it gives up.
constexpr int kBusyTimeoutMs = 5000;

std::string EnvText(const char *name) {
  const char *value = std::getenv(name);
  return value ? value : "";
}

// One line to the program's log (errors, mask 1), or to the standard error
// stream while that log is not set up yet (the registry is often opened first).
void LogLine(const std::string &text) {
  if (tqlogMask() & 1) {
    _log(1, "registry: %s\n", text.c_str());
  } else {
    std::fprintf(stderr, "registry: %s\n", text.c_str());
  }
}

// The user may not write there: no right, a read-only file system, or a folder that could not be made.
bool IsWriteDenied(int error) { return error == EACCES || error == EPERM || error == EROFS || error == ENOENT; }

// Holds an exclusive flock on "<file>.lock" while the file is checked. Gives
// up after the busy timeout rather than hang behind a stuck process.
class StartupLock {
 public:
  explicit StartupLock(const std::string &path) {
    fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    for (int waited = 0; fd_ >= 0; waited += 10) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= kBusyTimeoutMs) {
        error_ = errno == EWOULDBLOCK ? "another process holds it" : std::strerror(errno);
        denied_ = IsWriteDenied(errno);
        ::close(fd_);
        fd_ = -1;
        return;
      }
      ::usleep(10000);
    }
    denied_ = IsWriteDenied(errno);
    error_ = std::strerror(errno);
  }
  ~StartupLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  bool held() const { return fd_ >= 0; }
  // The folder does not let this user write (or make) the lock file.
  bool denied() const { return denied_; }
  const std::string &error() const { return error_; }

 private:
  int fd_ = -1;
  bool denied_ = false;
  std::string error_;
};

std::unique_ptr<Database> OpenConnection(const std::string &path, int flags) {
  sqlite3 *raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  auto db = std::make_unique<Database>(raw);  // owns raw even on failure
  CheckSql(raw, rc);
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  return db;
}

void UseWriteAheadLog(Database &db) {
  if (db.QueryText("PRAGMA journal_mode=WAL") != "wal") {
    throw SqlError{SQLITE_CANTOPEN, "the write-ahead log cannot be used on this file"};
  }
  db.Exec("PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=1048576;");
}

// The tables and root keys of an empty registry.
void CreateTables(Database &db) {
  db.Exec(("PRAGMA application_id=" + std::to_string(kApplicationId) +
           "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";")
              .c_str());
  db.Exec("BEGIN IMMEDIATE");
  db.Exec(kCreateKeysTable);
  db.Exec(kCreateValsTable);
  db.Exec(kInsertRootKeys);
  db.Exec("COMMIT");
}

// Writes a new, empty registry under a temporary name and links it into
// place, so that the file at `path` is always either absent or complete.
void CreateFreshFile(const std::string &path) {
  std::string temp = path + ".new-" + std::to_string(::getpid());
  for (const char *suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((temp + suffix).c_str());
  {
    auto db = OpenConnection(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    UseWriteAheadLog(*db);
    db->Exec("PRAGMA synchronous=FULL");
    CreateTables(*db);
  }  // closing the only connection folds the log into the file
  int linked = ::link(temp.c_str(), path.c_str());
  int linkError = linked == 0 ? 0 : errno;
  if (linkError == EPERM || linkError == ENOSYS || linkError == EOPNOTSUPP) {
    // A file system without hard links: the start-up lock keeps other
    // processes of ours away, so a rename is as good here.
    linked = ::rename(temp.c_str(), path.c_str());
    linkError = linked == 0 ? 0 : errno;
  }
  ::unlink(temp.c_str());
  if (linked != 0 && linkError != EEXIST) {
    throw SqlError{SQLITE_CANTOPEN, "cannot create " + path + ": " + std::strerror(linkError)};
  }
}

// Removes what an interrupted creation left behind: "<file>.new-<pid>" and its
// log files. Runs under the start-up lock, so no creation is under way.
void RemoveStaleCreations(const std::string &path) {
  fs::path file(path);
  fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::string prefix = file.filename().string() + ".new-";
  std::error_code ec;
  for (const auto &entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
    std::error_code removeError;
    if (fs::remove(entry.path(), removeError)) LogLine("removed " + entry.path().string() + " left by an interrupted start");
  }
}

// Why the file at `path` is not a registry of ours, or nothing when it is.
// Throws SqlError for failures that say nothing about the file's content
// (busy, no access, input/output errors). Sets *newer for a newer layout.
std::optional<std::string> CheckFile(Database &db, bool *newer) {
  try {
    int64_t id = std::stoll(db.QueryText("PRAGMA application_id"));
    int64_t version = std::stoll(db.QueryText("PRAGMA user_version"));
    if (id != kApplicationId) return std::string("it is not a settings file of this program");
    if (version > kSchemaVersion) {
      *newer = true;
      return std::string("it was written by a newer version of the program");
    }
    if (version != kSchemaVersion) return std::string("its layout version is unknown");
    std::string check = db.QueryText("PRAGMA quick_check");
    if (check != "ok") return "it is damaged (" + check + ")";
    if (db.QueryText("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                     "name IN ('keys','vals')") != "2" ||
        db.QueryText("SELECT count(*) FROM keys WHERE parent=0 AND id IN (1,2,3)") != "3") {
      return std::string("its tables are missing");
    }
    // Tables of the right names but without the unique and not-null
    // constraints would let names collide; the code relies on them.
    if (db.QueryText("SELECT sql FROM sqlite_master WHERE type='table' AND name='keys'") !=
            kCreateKeysTable ||
        db.QueryText("SELECT sql FROM sqlite_master WHERE type='table' AND name='vals'") !=
            kCreateValsTable) {
      return std::string("its tables are not the registry's");
    }
    // Every key must hang below one of the three roots: a key that is its own
    // ancestor would make every walk of the tree endless.
    if (db.QueryText("WITH RECURSIVE reach(id) AS (SELECT id FROM keys WHERE parent=0 AND id IN (1,2,3) "
                     "UNION SELECT keys.id FROM keys JOIN reach ON keys.parent=reach.id) "
                     "SELECT (SELECT count(*) FROM keys) - (SELECT count(*) FROM reach)") != "0") {
      return std::string("its keys do not form a tree");
    }
    return std::nullopt;
  } catch (const SqlError &error) {
    int primary = error.primary();
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
        primary == SQLITE_SCHEMA || primary == SQLITE_ERROR) {
      return "it is damaged or not a database (" + error.message + ")";
    }
    throw;
  }
}

uint32_t BigEndian32(const unsigned char *bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
}

// Size of the file's write-ahead log "<file>-wal"; 0 when there is none.
off_t LogSize(const std::string &path) {
  struct stat info {};
  return ::stat((path + "-wal").c_str(), &info) == 0 ? info.st_size : 0;
}

// Why the file's write-ahead log is damaged, or nothing when it is whole or
// absent. SQLite passes over a log whose header is not a log's (and with it
// every write the log held) without a word, so the header is checked here
// first: its magic number, format version, page size and checksum (bytes 0 to
// 23, summed in 32-bit words of the byte order the magic number names).
std::optional<std::string> LogFault(const std::string &path) {
  const std::string log = path + "-wal";
  int fd = ::open(log.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  unsigned char header[32];
  std::optional<std::string> fault;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    fault = "its log \"" + log + "\" is not a file";
  } else if (info.st_size > 0 && (info.st_size < off_t(sizeof header) ||
                                  ::pread(fd, header, sizeof header, 0) != ssize_t(sizeof header))) {
    fault = "its log \"" + log + "\" is damaged (cut short)";
  } else if (info.st_size > 0) {
    const uint32_t magic = BigEndian32(header), version = BigEndian32(header + 4), page = BigEndian32(header + 8);
    const bool bigEndianSums = magic == 0x377f0683;
    uint32_t s0 = 0, s1 = 0;
    for (int i = 0; i < 24; i += 8) {
      uint32_t x0 = BigEndian32(header + i), x1 = BigEndian32(header + i + 4);
      if (!bigEndianSums) {
        x0 = __builtin_bswap32(x0);
        x1 = __builtin_bswap32(x1);
      }
      s0 += x0 + s1;
      s1 += x1 + s0;
    }
    if ((magic & 0xFFFFFFFE) != 0x377f0682 || version != 3007000 || page < 512 || page > 65536 ||
        (page & (page - 1)) != 0 || s0 != BigEndian32(header + 24) || s1 != BigEndian32(header + 28)) {
      fault = "its log \"" + log + "\" is damaged (not a write-ahead log)";
    }
  }
  ::close(fd);
  return fault;
}

std::string KeptName(const std::string &path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".bad-" + stamp;
  std::string kept = base;
  for (int n = 2; fs::exists(fs::symlink_status(kept)); ++n) kept = base + "-" + std::to_string(n);
  return kept;
}

// Moves the file (and its log, which belongs to it) aside; returns the kept name.
std::string SetAside(const std::string &path) {
  std::string kept = KeptName(path);
  if (::rename(path.c_str(), kept.c_str()) != 0) {
    throw SqlError{SQLITE_CANTOPEN, "cannot move " + path + " aside: " + std::strerror(errno)};
  }
  ::rename((path + "-wal").c_str(), (kept + "-wal").c_str());
  ::rename((path + "-journal").c_str(), (kept + "-journal").c_str());
  ::unlink((path + "-shm").c_str());
  return kept;
}

// The file's name as an SQLite URI's path.
std::string UriPath(const std::string &path) {
  std::string uri;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri;
}

// The file read into memory through a connection that writes nothing: normally, or, where its folder cannot
// hold the shared-memory file a read needs, as a file nobody changes meanwhile. Throws when neither reads it.
std::unique_ptr<Database> CopyIntoMemory(const std::string &path) {
  auto memory = OpenConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  SqlError last{SQLITE_CANTOPEN, "cannot read " + path};
  for (const char *options : {"?mode=ro", "?immutable=1"}) {
    try {
      auto source = OpenConnection("file:" + UriPath(path) + options, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
      sqlite3_backup *copy = sqlite3_backup_init(memory->raw(), "main", source->raw(), "main");
      if (!copy) CheckSql(memory->raw(), sqlite3_errcode(memory->raw()));
      const int stepped = sqlite3_backup_step(copy, -1);
      const int finished = sqlite3_backup_finish(copy);
      CheckSql(source->raw(), stepped == SQLITE_DONE ? SQLITE_OK : stepped);
      CheckSql(memory->raw(), finished);
      return memory;
    } catch (const SqlError &error) {
      last = error;
    }
  }
  throw last;
}

// A file (or folder) this user cannot write: the settings it holds are used from memory, where the program
// changes them as usual, and nothing is written back. The user is told once.
OpenedFile OpenUnwritable(const std::string &path, const std::string &why) {
  OpenedFile result;
  const std::string told = "The settings file \"" + path + "\" cannot be written (" + why + "). ";
  struct stat info {};
  std::unique_ptr<Database> db;
  if (::stat(path.c_str(), &info) == 0) {
    std::optional<std::string> fault;
    bool newer = false;
    try {
      db = CopyIntoMemory(path);
      fault = CheckFile(*db, &newer);
    } catch (const SqlError &error) {
      fault = "it cannot be read (" + error.message + ")";
    }
    if (fault) {
      db.reset();
      result.notice = told + "It cannot be used either, because " + *fault +
                      ". The program starts with new settings, and changes will not be kept.";
    } else {
      result.notice = told + "The settings it holds are used, and changes will not be kept.";
    }
  } else {
    result.notice = told + "The program starts with new settings, and changes will not be kept.";
  }
  if (!db) {
    db = OpenConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    CreateTables(*db);
  }
  LogLine(result.notice);
  result.db = std::move(db);
  result.error = ERROR_SUCCESS;
  return result;
}

}  // namespace

std::string ResolveRegistryPath() {
  std::string path = EnvText("KA_REGISTRY");
  if (!path.empty()) return path;
  std::string config = EnvText("XDG_CONFIG_HOME");
  if (config.empty() || config.front() != '/') {
    std::string home = EnvText("HOME");
    config = (home.empty() ? std::string(".") : home) + "/.config";
  }
  return config + "/quentro/registry.db";
}

OpenedFile OpenRegistryFile(const std::string &path) {
  OpenedFile result;
  try {
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) {
      std::error_code ignored;
      fs::create_directories(folder, ignored);
    }
    StartupLock lock(path);
    if (!lock.held() && lock.denied()) return OpenUnwritable(path, lock.error());
    if (!lock.held()) {
      throw SqlError{SQLITE_CANTOPEN, "cannot lock " + path + ".lock: " + lock.error()};
    }
    RemoveStaleCreations(path);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && info.st_size == 0 && LogSize(path) == 0) {
      // A start that ended before its file was written leaves it empty: that
      // is a new registry, not a damaged one.
      for (const char *suffix : {"", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
      LogLine(path + " was empty: new settings were started");
      CreateFreshFile(path);
    } else if (::stat(path.c_str(), &info) != 0) {
      CreateFreshFile(path);
    } else {
      bool newer = false;
      // A damaged log is looked at before SQLite opens the file, which would
      // pass over it.
      std::optional<std::string> fault = LogFault(path);
      if (!fault) {
        auto db = OpenConnection(path, SQLITE_OPEN_READWRITE);
        fault = CheckFile(*db, &newer);
      }
      if (fault && newer) {
        result.error = ERROR_BADDB;
        result.notice = "The settings file \"" + path + "\" cannot be used because " + *fault +
                        ". It was left unchanged and settings will not be kept.";
        LogLine(result.notice);
        return result;
      }
      if (fault) {
        std::string kept = SetAside(path);
        CreateFreshFile(path);
        result.notice = "The settings file \"" + path + "\" could not be used because " + *fault +
                        ". It was kept as \"" + kept + "\" and new settings were started.";
        LogLine(result.notice);
      }
    }
    auto db = OpenConnection(path, SQLITE_OPEN_READWRITE);
    // SQLite opens a file it may not write for reading only, and every write would then fail.
    if (sqlite3_db_readonly(db->raw(), "main") == 1) {
      db.reset();
      const bool denied = ::access(path.c_str(), W_OK) != 0;
      return OpenUnwritable(path, denied ? std::strerror(errno) : "it is read-only");
    }
    UseWriteAheadLog(*db);
    result.db = std::move(db);
    result.error = ERROR_SUCCESS;
  } catch (const SqlError &error) {
    result.db.reset();
    result.error = ERROR_CANTOPEN;
    LogLine("cannot open " + path + ": " + error.message);
  } catch (const std::exception &error) {
    result.db.reset();
    result.error = ERROR_CANTOPEN;
    LogLine("cannot open " + path + ": " + error.what());
  }
  return result;
}

}  // namespace w32reg
