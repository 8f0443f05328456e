// Sets (or removes) an environment variable for the life of the object and
// gives the variable back its earlier value, or removes it again, at the end.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace katesting {

class ScopedEnv {
 public:
  // value nullptr removes the variable while the object lives.
  ScopedEnv(const char *name, const char *value) : name_(name) {
    if (const char *old = std::getenv(name)) earlier_ = old;
    Set(value);
  }
  ScopedEnv(const char *name, const std::string &value) : ScopedEnv(name, value.c_str()) {}
  ~ScopedEnv() { earlier_ ? setenv(name_.c_str(), earlier_->c_str(), 1) : unsetenv(name_.c_str()); }
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

  // A new value while the object lives; the earlier one still comes back at the end.
  void Set(const char *value) { value ? setenv(name_.c_str(), value, 1) : unsetenv(name_.c_str()); }
  void Set(const std::string &value) { Set(value.c_str()); }

 private:
  std::string name_;
  std::optional<std::string> earlier_;
};

}  // namespace katesting
