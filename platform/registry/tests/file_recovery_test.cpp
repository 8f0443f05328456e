// A registry file that is not ours is never read as empty settings: it is
// kept aside, the user is told, and a fresh file takes its place.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <tqlog.h>

#include "registry_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fills the registry with enough values to span many database pages.
void WriteManyValues() {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Many", &key), ERROR_SUCCESS);
  std::string text(200, 'x');
  for (int i = 0; i < 300; ++i) {
    std::string name = "value" + std::to_string(i);
    ASSERT_EQ(RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                            static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
  }
  RegCloseKey(key);
  W32RegistryClose();  // folds the log into the file
}

class RecoveryTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    _initLogging(nullptr, 0, 1, 0);
    tqlogSetSink(
        [](void *context, uint32_t, const char *text, size_t length) {
          static_cast<std::vector<std::string> *>(context)->emplace_back(text, length);
        },
        &logged_);
  }
  void TearDown() override {
    tqlogSetSink(nullptr, nullptr);
    _initLogging(nullptr, 0, 0, 0);
    RegistryTest::TearDown();
  }

  // Lets `spoil` damage the file, then checks that the next use moves it
  // aside unchanged, tells about it once, and works on a fresh file.
  void ExpectSetAside(const std::function<void()> &spoil) {
    spoil();
    std::string spoiled = ReadFile(path_);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Fresh", &key), ERROR_SUCCESS);
    SetText(key, "works", "yes");
    EXPECT_EQ(GetText(key, "works"), "yes");
    RegCloseKey(key);

    std::string notice = W32RegistryTakeStartupNotice();
    std::vector<fs::path> kept;
    for (const auto &entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name.find("registry.db.bad-") == 0 && name.find("-wal") == std::string::npos) kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u) << notice;
    EXPECT_EQ(ReadFile(kept[0].string()), spoiled);
    EXPECT_NE(notice.find(kept[0].string()), std::string::npos) << notice;
    EXPECT_EQ(W32RegistryTakeStartupNotice(), "");  // told once
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find(kept[0].string()), std::string::npos) << logged_[0];
    logged_.clear();

    // The fresh file holds no old settings and is accepted from now on.
    W32RegistryClose();
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Many", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(W32RegistryTakeStartupNotice(), "");
    EXPECT_TRUE(logged_.empty());
  }

  std::vector<std::string> logged_;
};

TEST_F(RecoveryTest, GarbageFileIsSetAside) {
  ExpectSetAside([&] { std::ofstream(path_, std::ios::binary) << std::string(5000, '\x5a'); });
}

// A start that ended before its file was written leaves it empty: a new
// registry, started without a notice and without a kept copy.
TEST_F(RecoveryTest, EmptyFileIsANewRegistry) {
  W32RegistryClose();
  std::ofstream(path_, std::ios::binary).flush();
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Fresh", &key), ERROR_SUCCESS);
  SetText(key, "works", "yes");
  RegCloseKey(key);
  EXPECT_EQ(W32RegistryTakeStartupNotice(), "");
  for (const auto &entry : fs::directory_iterator(folder_))
    EXPECT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos) << entry.path();
  W32RegistryClose();
  ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Fresh", &key), ERROR_SUCCESS);
  EXPECT_EQ(GetText(key, "works"), "yes");
  RegCloseKey(key);
  logged_.clear();
}

// A log that is no write-ahead log is damage like a damaged file (SQLite would
// pass over it and the writes it held without a word): the file and its log
// are kept aside together and the user is told. A log that a crash left
// behind is the file's own and is taken.
TEST_F(RecoveryTest, GarbageLogIsSetAsideAndALogLeftByACrashIsTaken) {
  const std::string log = path_ + "-wal";
  const std::string garbage[] = {std::string(5000, '\x5a'), std::string(20, '\x00'), std::string(4096, '\x00')};
  for (const std::string &bytes : garbage) {
    SCOPED_TRACE(bytes.size());
    WriteManyValues();
    ExpectSetAside([&] { std::ofstream(log, std::ios::binary) << bytes; });
    bool keptLog = false;
    for (const auto &entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".bad-") != std::string::npos && name.size() > 4 && name.substr(name.size() - 4) == "-wal")
        keptLog = ReadFile(entry.path().string()) == bytes;
    }
    EXPECT_TRUE(keptLog);
    W32RegistryClose();
    for (const auto &entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
  }

  // A crash: the file and its log as they stand while the registry is open.
  WriteManyValues();
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Crash", &key), ERROR_SUCCESS);
  SetText(key, "last", "written");
  RegCloseKey(key);
  ASSERT_TRUE(fs::exists(log));
  const std::string file = ReadFile(path_), written = ReadFile(log);
  W32RegistryClose();
  std::ofstream(path_, std::ios::binary) << file;
  std::ofstream(log, std::ios::binary) << written;
  ::unlink((path_ + "-shm").c_str());
  ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Crash", &key), ERROR_SUCCESS);
  EXPECT_EQ(GetText(key, "last"), "written");
  RegCloseKey(key);
  EXPECT_EQ(W32RegistryTakeStartupNotice(), "");
  EXPECT_TRUE(logged_.empty()) << logged_.front();
}

TEST_F(RecoveryTest, TruncatedFilesAreSetAside) {
  for (double part : {0.5, 0.02}) {
    SCOPED_TRACE(part);
    WriteManyValues();
    ExpectSetAside([&] {
      size_t size = fs::file_size(path_);
      fs::resize_file(path_, static_cast<size_t>(size * part));
    });
    // Next round starts from a clean folder.
    W32RegistryClose();
    for (const auto &entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
  }
}

TEST_F(RecoveryTest, AnotherProgramsDatabaseIsSetAside) {
  ExpectSetAside([&] {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE keys(x); INSERT INTO keys VALUES(1);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  });
}

// Our marks on a file whose tables lack the constraints, or whose keys do not
// form a tree (a key that is its own parent made deleting a tree endless).
TEST_F(RecoveryTest, LookAlikeFilesAreSetAside) {
  const char *spoilers[] = {
      ("DROP TABLE vals; CREATE TABLE vals(id INTEGER PRIMARY KEY, key INTEGER, name TEXT, fold TEXT, "
       "type INTEGER, data BLOB);"),
      "INSERT INTO keys(id, parent, name, fold, written) VALUES (50, 50, 'Loop', 'LOOP', 0);",
      "INSERT INTO keys(id, parent, name, fold, written) VALUES (60, 61, 'A', 'A', 0), (61, 60, 'B', 'B', 0);",
  };
  for (const char *sql : spoilers) {
    SCOPED_TRACE(sql);
    WriteManyValues();
    ExpectSetAside([&] {
      sqlite3 *db = nullptr;
      ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
      sqlite3_close(db);
    });
    W32RegistryClose();
    for (const auto &entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
  }
}

TEST_F(RecoveryTest, LeftoversOfAnInterruptedCreationAreRemoved) {
  W32RegistryClose();
  for (const char *suffix : {".new-99999", ".new-99999-wal", ".new-12-journal"}) {
    std::ofstream(path_ + suffix) << "half";
  }
  ASSERT_EQ(W32RegistryOpen(), ERROR_SUCCESS);
  for (const auto &entry : fs::directory_iterator(folder_)) {
    EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
  }
  logged_.clear();
}

TEST_F(RecoveryTest, NewerVersionIsLeftAlone) {
  WriteManyValues();
  sqlite3 *db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  std::string before = ReadFile(path_);

  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Fresh", &key), ERROR_BADDB);
  EXPECT_EQ(W32RegistryOpen(), ERROR_BADDB);
  EXPECT_NE(W32RegistryTakeStartupNotice().find(path_), std::string::npos);
  W32RegistryClose();
  EXPECT_EQ(ReadFile(path_), before);
  size_t files = 0;
  for (const auto &entry : fs::directory_iterator(folder_)) files += entry.path().filename() != "registry.db.lock";
  EXPECT_EQ(files, 1u);
}

TEST_F(RegistryTest, FileGoesToTheConfigurationFolderWithoutOverride) {
  unsetenv("KA_REGISTRY");
  setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
  W32RegistryClose();
  EXPECT_EQ(W32RegistryPath(), folder_ + "/config/quentro/registry.db");
  EXPECT_EQ(W32RegistryOpen(), ERROR_SUCCESS);
  EXPECT_TRUE(fs::exists(folder_ + "/config/quentro/registry.db"));
  W32RegistryClose();
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(RegistryTest, UnusableFolderGivesCantOpen) {
  std::ofstream(folder_ + "/plain") << "x";
  setenv("KA_REGISTRY", (folder_ + "/plain/registry.db").c_str(), 1);
  W32RegistryClose();
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "x", &key), ERROR_CANTOPEN);
}

}  // namespace
