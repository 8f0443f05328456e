/*
 * Finds and creates the user's data folder and remembers the first failure to do so until someone
 * asks for it. UserFolder works the path out anew at each call and returns it even when the folder
 * could not be made; the fault goes into a record shared by all threads under its lock, and
 * TakeUserFolderFault hands it out once.
 */
#include "user_folder.h"

#include <tqlog.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

struct FaultRecord {
  std::mutex lock;
  std::optional<UserFolderFault> fault;
  bool given = false;
};

FaultRecord& Faults() {
  static FaultRecord record;
  return record;
}

}  // namespace

std::string UserFolder() {
  std::string data = Env("XDG_DATA_HOME");
  // A relative path is ignored, as the XDG rules ask.
  if (data.empty() || data.front() != '/') {
    const std::string home = Env("HOME");
    data = (home.empty() ? std::string(".") : home) + "/.local/share";
  }
  const std::string folder = data + "/quentro";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error && !std::filesystem::is_directory(folder, error))
    error = std::make_error_code(std::errc::not_a_directory);
  if (error) {
    _log(1, "UserFolder: can't make %s: %s\n", folder.c_str(), error.message().c_str());
    FaultRecord& record = Faults();
    std::lock_guard<std::mutex> hold(record.lock);
    // Once a fault was given, later ones are only logged.
    if (!record.fault && !record.given) record.fault = UserFolderFault{folder, error.message()};
  }
  return folder + "/";
}

std::string UserFile(const char* name) { return UserFolder() + (name ? name : ""); }

std::optional<UserFolderFault> TakeUserFolderFault() {
  FaultRecord& record = Faults();
  std::lock_guard<std::mutex> hold(record.lock);
  if (record.given || !record.fault) return std::nullopt;
  record.given = true;
  return std::exchange(record.fault, std::nullopt);
}
