// The unit's memories (names, recall, store with lock and protection) and
// EQ program files.
#include <note_once.h>
#include <afx/ModuleState.h>
#include <eqp_header.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <win32/kernel.h>

#include <cstdio>

#include "CMyeq.h"
#include "sony_file.h"

using namespace sony;

namespace {
constexpr size_t kProgramNameMax = 79;
}  // namespace

void CMyeq::ShowLoadTimeNote() { plugin::ShowNoteUntilDeclined(&m_noLoadTime); }

std::string CMyeq::CleanMemoryName(const std::string& name) {
  std::string clean = name.substr(0, kMemoryNameSize);
  clean.resize(kMemoryNameSize, ' ');
  for (char& c : clean) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 125 || c == '(') c = ' ';
  }
  return clean;
}

void CMyeq::RequestMemoryNames() {
  SonyUnitMemories& memories = Memories();
  if (memories.namesRequested) return;
  for (int i = 0; i < kMemories; ++i) QueueCommand('I', i);
  memories.namesRequested = true;
}

int CMyeq::RecallMemory(int memory) {
  if (memory < 1 || memory > kMemories) return 0;
  QueueCommand('R', memory);
  m_programName = std::string(Memories().entries[memory - 1].name).substr(0, kProgramNameMax);
  MarkImageSaved();
  ShowLoadTimeNote();
  return 1;
}

int CMyeq::StoreMemory(int memory, const std::string& name, bool recallLock, bool protect) {
  if (memory < 2 || memory > kMemories) return 0;
  const std::string clean = CleanMemoryName(name);
  QueueCommand('W', memory, 0, 0);
  QueueCommand('S', memory);
  QueueCommand('J', memory, 0, 0, clean);
  QueueCommand('L', memory, 0, recallLock ? 1 : 0);
  QueueCommand('W', memory, 0, protect ? 1 : 0);
  SonyMemoryEntry& entry = Memories().entries[memory - 1];
  std::snprintf(entry.name, sizeof entry.name, "%s", clean.c_str());
  entry.recallLock = recallLock ? 1 : 0;
  entry.writeEnabled = protect ? 0 : 1;
  m_programName = clean;
  MarkImageSaved();
  return 1;
}

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::string text = (comment.empty() ? plugin::EqpFileTitle(path) : comment).substr(0, plugin::kEqpCommentMax);
  const std::vector<uint8_t> file = WriteSonyFile(m_image, text);
  if (!StoreProgramFile(path, file)) return 0;
  m_programName = text;
  MarkImageSaved();
  m_lastOpenFolder = plugin::EqpFolderOf(path);
  return 1;
}

int CMyeq::RecallFromFile(const std::string& path) {
  HANDLE handle = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 0;
  std::vector<uint8_t> bytes(kFileSize, 0);
  DWORD read = 0;
  const bool ok = ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(handle);
  SonyImage image;
  std::string comment;
  if (!ok || ReadSonyFile(bytes.data(), read, &image, &comment) != FileCheck::kOk) {
    _log(1, "CMyeq::RecallFromDisk: %s refused\n", path.c_str());
    ShowMessage("\"" + path + "\" is not a " + kFileTag + " file.", MB_ICONEXCLAMATION | MB_OK);
    return 0;
  }
  m_lastOpenFolder = plugin::EqpFolderOf(path);
  ShowLoadTimeNote();
  m_image = image;
  // Nothing the unit reports before it has taken this image may replace it.
  MarkEdited(0, kImageSize);
  m_programName = (comment.empty() ? plugin::EqpFileTitle(path) : comment).substr(0, kProgramNameMax);
  MarkImageSaved();
  QueueCommand('P');
  return 1;
}
