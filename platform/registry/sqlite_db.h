// A small C++ face on an SQLite connection: cached statements that reset
// themselves, and failures thrown as SqlError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace w32reg {

// An SQLite failure: the extended result code and SQLite's message.
struct SqlError {
  int code;
  std::string message;
  int primary() const { return code & 0xff; }
};

// A prepared statement borrowed from the connection's cache. Bindings are
// 1-based as in SQL; columns are 0-based. The statement is reset and its
// bindings cleared when this object goes away.
class Statement {
 public:
  explicit Statement(sqlite3_stmt *stmt) : stmt_(stmt) {}
  Statement(const Statement &) = delete;
  Statement &operator=(const Statement &) = delete;
  ~Statement();

  Statement &Bind(int index, int64_t value);
  Statement &Bind(int index, std::string_view text);
  Statement &BindBlob(int index, const void *data, size_t size);

  // Runs to the next row: true when there is one, false when done.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();

  int64_t Int(int column) const;
  std::string Text(int column) const;
  std::string_view Blob(int column) const;

 private:
  sqlite3_stmt *stmt_;
};

class Database {
 public:
  // Takes ownership of an open connection.
  explicit Database(sqlite3 *db) : db_(db) {}
  Database(const Database &) = delete;
  Database &operator=(const Database &) = delete;
  ~Database();

  // The statement for this SQL text, prepared once per connection. `sql`
  // must be a string that lives as long as the program (a literal).
  Statement Prepare(const char *sql);
  // Runs one or more statements that return no rows.
  void Exec(const char *sql);
  // The first column of the first row of a one-off query ("" if none).
  std::string QueryText(const char *sql);

  sqlite3 *raw() const { return db_; }

 private:
  [[noreturn]] void Fail(int code) const;

  sqlite3 *db_;
  std::unordered_map<const char *, sqlite3_stmt *> cache_;
};

// Throws SqlError for any result other than SQLITE_OK.
void CheckSql(sqlite3 *db, int code);

}  // namespace w32reg
