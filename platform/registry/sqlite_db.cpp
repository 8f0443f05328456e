// A small C++ face on an SQLite connection.
#include "sqlite_db.h"

#include <sqlite3.h>

namespace w32reg {

// Turns SQLite failures into SqlError exceptions and lends out cached prepared statements.
// Database::Prepare finds or compiles a statement and wraps it in a Statement; the caller binds,
// steps and reads columns, and the destructor readies it for its next use. Two live Statements
// from the same literal would share one sqlite3_stmt, so the first must go away before that
// literal is prepared again.
void CheckSql(sqlite3 *db, int code) {
  if (code == SQLITE_OK) return;
  throw SqlError{code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

Statement::~Statement() {
  // A reset keeps the bindings, hence the separate clear. It also repeats the error of a failed
  // step, ignored here because Step has already thrown it.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Statement &Statement::Bind(int index, int64_t value) {
  CheckSql(sqlite3_db_handle(stmt_), sqlite3_bind_int64(stmt_, index, value));
  return *this;
}

Statement &Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as FoldName's result may die
  // before Step.
  CheckSql(sqlite3_db_handle(stmt_),
           sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8));
  return *this;
}

Statement &Statement::BindBlob(int index, const void *data, size_t size) {
  // A zero-length blob must stay a blob, not become NULL.
  static const char kEmpty = 0;
  CheckSql(sqlite3_db_handle(stmt_),
           sqlite3_bind_blob64(stmt_, index, size ? data : &kEmpty, size, SQLITE_TRANSIENT));
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  sqlite3 *db = sqlite3_db_handle(stmt_);
  // The extended code lets ShouldRetry tell a stale snapshot (517, and 517 & 0xff is 5) from a
  // plain busy (5).
  throw SqlError{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
}

void Statement::Run() {
  while (Step()) {
  }
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
  const unsigned char *text = sqlite3_column_text(stmt_, column);
  int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(reinterpret_cast<const char *>(text), size) : std::string();
}

std::string_view Statement::Blob(int column) const {
  // The view points into SQLite's memory and ends with the next Step or the Statement, so callers
  // copy what they keep.
  const void *data = sqlite3_column_blob(stmt_, column);
  int size = sqlite3_column_bytes(stmt_, column);
  return data ? std::string_view(static_cast<const char *>(data), size) : std::string_view();
}

Database::~Database() {
  // Statements go first: sqlite3_close refuses with SQLITE_BUSY while any is left, and the
  // connection would stay open.
  for (auto &entry : cache_) sqlite3_finalize(entry.second);
  sqlite3_close(db_);
}

Statement Database::Prepare(const char *sql) {
  // The lookup compares the pointer, not the characters, so a reused buffer would find the
  // statement of its earlier text.
  auto found = cache_.find(sql);
  if (found != cache_.end()) return Statement(found->second);
  sqlite3_stmt *stmt = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) Fail(rc);
  cache_.emplace(sql, stmt);
  return Statement(stmt);
}

void Database::Exec(const char *sql) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Fail(rc);
}

std::string Database::QueryText(const char *sql) {
  sqlite3_stmt *stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) Fail(rc);
  std::string result;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const unsigned char *text = sqlite3_column_text(stmt, 0);
    if (text) result = reinterpret_cast<const char *>(text);
  }
  // Code and message are copied before the finalize, and the throw waits until after it so that
  // the statement is not leaked.
  int code = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? SQLITE_OK : sqlite3_extended_errcode(db_);
  std::string message = code == SQLITE_OK ? "" : sqlite3_errmsg(db_);
  sqlite3_finalize(stmt);
  if (code != SQLITE_OK) throw SqlError{code, message};
  return result;
}

void Database::Fail(int code) const {
  throw SqlError{sqlite3_extended_errcode(db_) ? sqlite3_extended_errcode(db_) : code,
                 sqlite3_errmsg(db_)};
}

}  // namespace w32reg
