// Looking at a library file before the dynamic loader maps it. The loader
// trusts the file's program headers: a segment that lies past the end of a cut
// file is mapped all the same and the first touch of it kills the process with
// SIGBUS, and opening a FIFO waits for a writer for good. So the file is opened
// without waiting, must be a regular file, and its ELF header and program
// headers must describe a library of this machine whose every segment lies
// inside the file. The loader maps the libraries it needs the same way, so
// those it would take from a folder on the library's search path (the
// program's own shared libraries beside it) are looked at too, before any of
// them is mapped. All reads are bounded by the header sizes: the file is input
// like any other.
#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include <tqlog.h>

#include "kernel_internal.h"

namespace {

// More program headers than any library has; a header that claims more is damaged.
constexpr unsigned kMaxProgramHeaders = 4096;
// Bounds for the dynamic section and its string table, far above any library's.
constexpr uint64_t kMaxDynamicEntries = 65536;
constexpr uint64_t kMaxStringTable = uint64_t{16} << 20;
// How deep the needed libraries are followed, and how many are looked at.
constexpr int kMaxDepth = 16;
constexpr size_t kMaxLibraries = 256;

bool ReadAt(int fd, void* buffer, size_t size, off_t offset) {
  auto* bytes = static_cast<char*>(buffer);
  while (size > 0) {
    ssize_t n = pread(fd, bytes, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

// True when [offset, offset + length) lies inside a file of `size` bytes.
bool Inside(uint64_t offset, uint64_t length, uint64_t size) { return offset <= size && length <= size - offset; }

// What the dynamic section of a library asks of the loader.
struct Needs {
  std::vector<std::string> libraries;  // DT_NEEDED, in order
  std::string runPath;                 // DT_RUNPATH, else DT_RPATH
  bool isRunPath = false;              // the search path is a DT_RUNPATH
};

// The file offset of the address in the file part of a loadable segment, when
// [address, address + length) lies there whole.
bool FileOffsetOf(const std::vector<ElfW(Phdr)>& segments, uint64_t address, uint64_t length, uint64_t* offset) {
  for (const ElfW(Phdr)& segment : segments) {
    if (segment.p_type != PT_LOAD || address < segment.p_vaddr) continue;
    const uint64_t into = address - segment.p_vaddr;
    if (!Inside(into, length, segment.p_filesz)) continue;
    *offset = segment.p_offset + into;
    return true;
  }
  return false;
}

// The string at `at` of the table, when it ends inside it.
bool StringAt(const std::vector<char>& table, uint64_t at, std::string* text) {
  if (at >= table.size()) return false;
  const void* end = std::memchr(table.data() + at, '\0', table.size() - at);
  if (!end) return false;
  text->assign(table.data() + at, static_cast<const char*>(end));
  return true;
}

// Why the dynamic section cannot be read, or null with the needs filled in.
// Segments lie inside the file (checked before).
const char* ReadNeeds(int fd, const std::vector<ElfW(Phdr)>& segments, Needs* needs) {
  const ElfW(Phdr)* dynamic = nullptr;
  for (const ElfW(Phdr)& segment : segments)
    if (segment.p_type == PT_DYNAMIC) {
      dynamic = &segment;
      break;
    }
  if (!dynamic) return nullptr;  // needs nothing
  const uint64_t count = std::min<uint64_t>(dynamic->p_filesz / sizeof(ElfW(Dyn)), kMaxDynamicEntries);
  std::vector<ElfW(Dyn)> entries(count);
  if (count > 0 && !ReadAt(fd, entries.data(), count * sizeof(ElfW(Dyn)), static_cast<off_t>(dynamic->p_offset)))
    return "its dynamic section cannot be read";
  uint64_t strtab = 0, strsz = 0, runpath = 0, rpath = 0;
  bool hasStrtab = false, hasRunpath = false, hasRpath = false;
  std::vector<uint64_t> needed;
  for (const ElfW(Dyn)& entry : entries) {
    if (entry.d_tag == DT_NULL) break;
    const uint64_t value = entry.d_un.d_val;
    switch (entry.d_tag) {
      case DT_NEEDED: needed.push_back(value); break;
      case DT_STRTAB: strtab = value, hasStrtab = true; break;
      case DT_STRSZ: strsz = value; break;
      case DT_RUNPATH: runpath = value, hasRunpath = true; break;
      case DT_RPATH: rpath = value, hasRpath = true; break;
      default: break;
    }
  }
  if (needed.empty() && !hasRunpath && !hasRpath) return nullptr;
  uint64_t tableOffset = 0;
  if (!hasStrtab || strsz == 0 || strsz > kMaxStringTable || !FileOffsetOf(segments, strtab, strsz, &tableOffset))
    return "its dynamic section is damaged";
  std::vector<char> table(strsz);
  if (!ReadAt(fd, table.data(), table.size(), static_cast<off_t>(tableOffset)))
    return "its dynamic section cannot be read";
  for (uint64_t at : needed) {
    std::string name;
    if (!StringAt(table, at, &name) || name.empty()) return "its dynamic section is damaged";
    needs->libraries.push_back(name);
  }
  // A run path overrides the older search path, as the loader has it.
  if ((hasRunpath || hasRpath) && !StringAt(table, hasRunpath ? runpath : rpath, &needs->runPath))
    return "its dynamic section is damaged";
  needs->isRunPath = hasRunpath;
  return nullptr;
}

// Why the open file is no library of this machine, or null when it is one;
// then `needs` says what it needs.
const char* ElfFault(int fd, uint64_t size, Needs* needs) {
  ElfW(Ehdr) header;
  if (size < sizeof header || !ReadAt(fd, &header, sizeof header, 0)) return "shorter than an ELF header";
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
  if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
      header.e_ident[EI_DATA] != (__BYTE_ORDER == __LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB))
    return "built for another kind of machine";
  if (header.e_type != ET_DYN) return "not a shared library";
  if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum > kMaxProgramHeaders)
    return "its program headers are damaged";
  const uint64_t tableBytes = uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
  if (!Inside(header.e_phoff, tableBytes, size)) return "cut short before its program headers";
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  if (!ReadAt(fd, segments.data(), tableBytes, static_cast<off_t>(header.e_phoff)))
    return "its program headers cannot be read";
  for (const ElfW(Phdr)& segment : segments) {
    if (segment.p_filesz == 0) continue;
    if (!Inside(segment.p_offset, segment.p_filesz, size)) return "cut short: a segment lies past its end";
    if (segment.p_type == PT_LOAD && segment.p_filesz > segment.p_memsz) return "its program headers are damaged";
  }
  return ReadNeeds(fd, segments, needs);
}

// The one library file at a mapped path, with what it needs.
DWORD CheckOneLibrary(const std::string& path, Needs* needs) {
  int fd = W32OpenRegularFile(path);
  if (fd < 0) {
    int err = errno;
    if (err == ENOENT || err == ENOTDIR) return ERROR_MOD_NOT_FOUND;
    if (err == EISDIR || err == EINVAL) {
      _log(1, "LoadLibrary, \"%s\" is no valid library: not a regular file\n", path.c_str());
      return ERROR_BAD_EXE_FORMAT;
    }
    _log(1, "LoadLibrary, cannot open \"%s\": %s\n", path.c_str(), std::strerror(err));
    return err == EACCES || err == EPERM ? ERROR_ACCESS_DENIED : ERROR_BAD_EXE_FORMAT;
  }
  struct stat st;
  const char* fault = fstat(fd, &st) != 0 ? "its size cannot be told" : ElfFault(fd, static_cast<uint64_t>(st.st_size), needs);
  close(fd);
  if (!fault) return ERROR_SUCCESS;
  _log(1, "LoadLibrary, \"%s\" is no valid library: %s\n", path.c_str(), fault);
  return ERROR_BAD_EXE_FORMAT;
}

// A library the process has already: the loader takes it by its name and maps nothing.
bool AlreadyLoaded(const std::string& name) {
  auto match = [](dl_phdr_info* info, size_t, void* data) -> int {
    const char* path = info->dlpi_name;
    if (!path || !*path) return 0;
    const char* slash = std::strrchr(path, '/');
    return *static_cast<const std::string*>(data) == (slash ? slash + 1 : path) ? 1 : 0;
  };
  return dl_iterate_phdr(match, const_cast<std::string*>(&name)) != 0;
}

// The folders of a colon-separated search path, "$ORIGIN" standing for the
// library's own folder. A folder named with another of the loader's
// placeholders is passed over: what it stands for is the loader's.
void AddFolders(const std::string& searchPath, const std::string& origin, std::vector<std::string>* folders) {
  size_t start = 0;
  while (start <= searchPath.size()) {
    size_t end = searchPath.find(':', start);
    if (end == std::string::npos) end = searchPath.size();
    std::string folder = searchPath.substr(start, end - start);
    start = end + 1;
    for (const char* token : {"${ORIGIN}", "$ORIGIN"}) {
      for (size_t at; (at = folder.find(token)) != std::string::npos;)
        folder.replace(at, std::strlen(token), origin);
    }
    if (folder.find('$') != std::string::npos) continue;
    folders->push_back(folder.empty() ? std::string(".") : folder);
  }
}

// The folders the loader searches for what the library at `path` needs, up to
// its own cache and the system's folders (whose libraries are not the program's).
std::vector<std::string> SearchFolders(const std::string& path, const Needs& needs) {
  const size_t slash = path.rfind('/');
  const std::string origin = slash == std::string::npos ? std::string(".") : slash == 0 ? "/" : path.substr(0, slash);
  std::vector<std::string> folders;
  if (!needs.isRunPath && !needs.runPath.empty()) AddFolders(needs.runPath, origin, &folders);
  if (const char* environment = std::getenv("LD_LIBRARY_PATH"); environment && *environment)
    AddFolders(environment, origin, &folders);
  if (needs.isRunPath && !needs.runPath.empty()) AddFolders(needs.runPath, origin, &folders);
  return folders;
}

// Where the loader would find the needed library, empty when on none of the folders.
std::string FindNeeded(const std::string& name, const std::vector<std::string>& folders) {
  if (name.find('/') != std::string::npos) return name;
  for (const std::string& folder : folders) {
    std::string candidate = folder + "/" + name;
    struct stat st;
    // A name that is there in any form (a loop of links, a FIFO) is what the loader would open.
    if (stat(candidate.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR)) return candidate;
  }
  return std::string();
}

DWORD CheckLibraryTree(const std::string& path, int depth, std::set<std::string>* seen) {
  Needs needs;
  DWORD fault = CheckOneLibrary(path, &needs);
  if (fault != ERROR_SUCCESS) return fault;
  if (needs.libraries.empty()) return ERROR_SUCCESS;
  const std::vector<std::string> folders = SearchFolders(path, needs);
  for (const std::string& name : needs.libraries) {
    if (AlreadyLoaded(name)) continue;
    const std::string found = FindNeeded(name, folders);
    if (found.empty() || !seen->insert(found).second) continue;
    if (depth >= kMaxDepth || seen->size() > kMaxLibraries) {
      _log(1, "LoadLibrary, \"%s\" needs libraries beyond any measure\n", path.c_str());
      return ERROR_BAD_EXE_FORMAT;
    }
    fault = CheckLibraryTree(found, depth + 1, seen);
    if (fault != ERROR_SUCCESS) {
      _log(1, "LoadLibrary, \"%s\" needs \"%s\", which cannot be loaded\n", path.c_str(), found.c_str());
      return fault;
    }
  }
  return ERROR_SUCCESS;
}

}  // namespace

DWORD W32CheckLibraryFile(const std::string& path) {
  std::set<std::string> seen{path};
  return CheckLibraryTree(path, 0, &seen);
}
