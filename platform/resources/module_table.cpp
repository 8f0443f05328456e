/*
 * Maps each module handle to the resource images registered for it and answers lookups by scanning
 * their entries in registration order. W32RegisterResources parses an image and adds it, FindEntry
 * and EntriesOfType hand out pointers to its entries, and W32UnregisterResources destroys them.
 * One mutex guards the map, but it is released before a caller uses a returned pointer, so such a
 * pointer is good only while its image stays registered. The current resource module is a separate
 * atomic that does not touch the map.
 */
#include "module_table.h"

#include <tqlog.h>
#include <win32/kernel.h>
#include <win32/resources.h>

#include <dlfcn.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace w32res {

namespace {

constexpr WORD kProgramLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// The entries' data pointers lead into the bytes at base, which are not copied and must outlive
// the registration. After parsing, entries must not grow or shrink, because the addresses of its
// elements serve as HRSRC handles.
struct Image {
  const BYTE *base = nullptr;
  std::vector<ResourceEntry> entries;
};

struct Table {
  std::mutex mutex;
  std::map<HMODULE, std::vector<std::unique_ptr<Image>>> modules;
};

// Never destroyed: modules unregister from their destructors, which may run
// after this library's own static objects are gone.
Table &TheTable() {
  // Created on first use, so a module may register from a static constructor whatever the order of
  // initialisation.
  static Table *table = new Table;
  return *table;
}

std::atomic<HINSTANCE> currentResourceModule{nullptr};

// Lower is better when no language is asked for.
int LanguageRank(WORD language) {
  if (language == kProgramLanguage) return 0;
  if (language == MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)) return 1;
  if (language == MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT)) return 2;
  if (language == MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT)) return 3;
  // Another kind of English, such as 0x0809 (British), ranks 4, ahead of unrelated languages such
  // as 0x0407 (German) with 5.
  if (PRIMARYLANGID(language) == PRIMARYLANGID(kProgramLanguage)) return 4;
  return 5;
}

}  // namespace

HMODULE ResolveModule(HMODULE hModule) { return hModule ? hModule : GetModuleHandle(nullptr); }

const ResourceEntry *FindEntry(HMODULE module, const ResourceId &type, const ResourceId &name, WORD language,
                               DWORD &error) {
  Table &table = TheTable();
  std::lock_guard lock(table.mutex);
  auto found = table.modules.find(module);
  if (found == table.modules.end()) {
    error = ERROR_RESOURCE_DATA_NOT_FOUND;
    return nullptr;
  }
  const ResourceEntry *best = nullptr;
  int bestRank = 0;
  // The error moves forward as more of the request matches: type missing, then name missing, then
  // language missing. It is also left set on success, so callers may read it only when the result
  // is nullptr.
  error = ERROR_RESOURCE_TYPE_NOT_FOUND;
  for (const auto &image : found->second) {
    for (const ResourceEntry &entry : image->entries) {
      if (!SameResourceId(entry.type, type)) continue;
      // The test keeps a later entry of the same type from turning "language not found" back into
      // "name not found".
      if (error == ERROR_RESOURCE_TYPE_NOT_FOUND) error = ERROR_RESOURCE_NAME_NOT_FOUND;
      if (!SameResourceId(entry.name, name)) continue;
      error = ERROR_RESOURCE_LANG_NOT_FOUND;
      if (language != 0) {
        if (entry.language == language) return &entry;
        continue;
      }
      const int rank = LanguageRank(entry.language);
      // Strictly lower wins, so the first stored entry is kept on a tie. With 0x0809 (rank 4)
      // stored before neutral 0 (rank 1), the neutral one is returned.
      if (best == nullptr || rank < bestRank) best = &entry, bestRank = rank;
    }
  }
  return best;
}

bool IsEntryOf(HMODULE module, const ResourceEntry *entry) {
  Table &table = TheTable();
  std::lock_guard lock(table.mutex);
  auto found = table.modules.find(module);
  if (found == table.modules.end()) return false;
  for (const auto &image : found->second) {
    for (const ResourceEntry &candidate : image->entries) {
      // The pointer is compared and never followed, so any value can be passed in.
      if (&candidate == entry) return true;
    }
  }
  return false;
}

std::vector<const ResourceEntry *> EntriesOfType(HMODULE module, const ResourceId &type, DWORD &error) {
  std::vector<const ResourceEntry *> result;
  Table &table = TheTable();
  std::lock_guard lock(table.mutex);
  auto found = table.modules.find(module);
  if (found == table.modules.end()) {
    error = ERROR_RESOURCE_DATA_NOT_FOUND;
    return result;
  }
  for (const auto &image : found->second) {
    for (const ResourceEntry &entry : image->entries) {
      if (SameResourceId(entry.type, type)) result.push_back(&entry);
    }
  }
  if (result.empty()) error = ERROR_RESOURCE_TYPE_NOT_FOUND;
  return result;
}

}  // namespace w32res

using namespace w32res;

HMODULE W32ModuleOfAddress(const void *address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

BOOL W32RegisterResources(HMODULE hModule, const void *image, size_t size) {
  if (hModule == nullptr || image == nullptr) return FALSE;
  if (reinterpret_cast<uintptr_t>(image) % 4 != 0) {
    _log(1, "Resource image of module %p rejected: not on a 4-byte boundary\n", static_cast<void *>(hModule));
    return FALSE;
  }
  // Parsing happens before the lock is taken, so a large image does not hold up lookups and a
  // damaged one never reaches the table.
  auto parsed = std::make_unique<Image>();
  parsed->base = static_cast<const BYTE *>(image);
  std::string error;
  if (!ParseResImage(parsed->base, size, parsed->entries, error)) {
    _log(1, "Resource image of module %p rejected: %s\n", static_cast<void *>(hModule), error.c_str());
    return FALSE;
  }
  Table &table = TheTable();
  std::lock_guard lock(table.mutex);
  auto &images = table.modules[hModule];
  for (const auto &existing : images) {
    // The base address identifies an image within its module, so a second registration fails. A
    // list just created by the line above is empty and cannot end here, so no empty list stays in
    // the map.
    if (existing->base == parsed->base) return FALSE;
  }
  images.push_back(std::move(parsed));
  return TRUE;
}

BOOL W32UnregisterResources(HMODULE hModule, const void *image) {
  Table &table = TheTable();
  std::lock_guard lock(table.mutex);
  auto found = table.modules.find(hModule);
  if (found == table.modules.end()) return FALSE;
  auto &images = found->second;
  for (auto it = images.begin(); it != images.end(); ++it) {
    if ((*it)->base == image) {
      images.erase(it);
      // With its last image gone the module leaves the map, and lookups then report
      // ERROR_RESOURCE_DATA_NOT_FOUND rather than a missing type.
      if (images.empty()) table.modules.erase(found);
      return TRUE;
    }
  }
  return FALSE;
}

HINSTANCE W32GetResourceModule() {
  HINSTANCE module = currentResourceModule.load();
  return module ? module : GetModuleHandle(nullptr);
}

HINSTANCE W32SetResourceModule(HINSTANCE hModule) {
  // A stored null stands for the executable, so passing null restores the default.
  HINSTANCE previous = currentResourceModule.exchange(hModule);
  return previous ? previous : GetModuleHandle(nullptr);
}
