// The unit's memories (names, recall, store with lock and protection) and
// EQ program files.
#include <note_once.h>
#include <afx/ModuleState.h>
#include <eqp_header.h>
#include <tqlog.h>
#include <unit_name.h>
#include <win32/controls.h>
#include <win32/kernel.h>

#include <cstdio>

#include "CMyeq.h"
#include "sony_file.h"

using namespace sony;

namespace {
constexpr size_t kProgramNameMax = 79;
const plugin::ProgramFileForm kFiles = {
    {"Tessra EQ Memories (*.eqp) |*.eqp|| ", IDC_SONY_EQP_COMMENT, IDC_SONY_EQP_PREVIEW, " "}, kFileSize, kFileTag};
}  // namespace

void CMyeq::ShowLoadTimeNote() { plugin::ShowNoteUntilDeclined(&m_noLoadTime); }

namespace {
// The unit's name letters: "(" starts a frame and "~" is none of its letters.
bool NameLetter(char32_t c) { return c >= 32 && c <= 125 && c != '('; }
}  // namespace

std::string CMyeq::CleanMemoryName(const std::string& name) {
  std::string clean = plugin::UnitName(name, kMemoryNameSize, NameLetter);
  clean.resize(kMemoryNameSize, ' ');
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
  if (!m_online && !m_local) {
    TellMemoryRefused("recalled", memory);
    return 0;
  }
  QueueCommand('R', memory);
  m_recallRead.Sent();
  m_programName = std::string(Memories().entries[memory - 1].name).substr(0, kProgramNameMax);
  TakeSnapshot();
  ShowLoadTimeNote();
  return 1;
}

int CMyeq::StoreMemory(int memory, const std::string& name, bool recallLock, bool protect) {
  if (memory < 2 || memory > kMemories) return 0;
  if (!m_online && !m_local) {
    TellMemoryRefused("stored", memory);
    return 0;
  }
  const std::string clean = CleanMemoryName(name);
  if (!m_local) m_pendingStore.Sent(memory, m_programName);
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
  TakeSnapshot();
  return 1;
}

const plugin::ProgramFileForm& CMyeq::ProgramFiles() const { return kFiles; }

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::string name = ProgramNameOf(path, comment);
  return StoreProgramAs(path, WriteSonyFile(m_image, name), name) ? 1 : 0;
}

int CMyeq::RecallFromFile(const std::string& path) {
  SonyImage image;
  std::string comment;
  if (!ReadProgramFrom(path, kFiles, [&](const std::vector<uint8_t>& bytes) {
        return ReadSonyFile(bytes.data(), bytes.size(), &image, &comment) == FileCheck::kOk;
      }))
    return 0;
  ShowLoadTimeNote();
  // With no unit found the image waits in the queue behind the greeting and goes once it answers.
  m_image = image;
  // Nothing the unit reports before it has taken this image may replace it.
  MarkEdited(0, kImageSize);
  m_programName = ProgramNameOf(path, comment, kProgramNameMax);
  TakeSnapshot();
  QueueCommand('P');
  return 1;
}
