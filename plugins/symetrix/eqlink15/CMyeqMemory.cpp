// The unit's eight memories (names, recall, store) and EQ program files.
#include <eqp_header.h>
#include <eqp_file_io.h>
#include <tqlog.h>
#include <unanswered_memory.h>
#include <unit_name.h>
#include <win32/controls.h>

#include <cstdio>

#include <afx/ModuleState.h>

#include "CMyeq.h"
#include "symetrix_dialog_ids.h"
#include "symetrix_file.h"
#include "symetrix_memory_dlg.h"

using namespace symetrix;

namespace {
// Recalls and stores the unit's memories and reads and writes EQ program files. Memory operations
// need a detected unit and go out as queued commands, while a file replaces the model here and is
// then sent as a whole. Each recall or store also renames the current program and takes a
// snapshot, against which later edits are compared.
constexpr size_t kProgramNameMax = 79;
const plugin::ProgramFileForm kFiles = {
    {"Tessra EQ Memories (*.eqp) |*.eqp|| ", IDC_SYMETRIX_COMMENT, IDC_SYMETRIX_PREVIEW, " "}, kFileSize, kFileTag};
}  // namespace

const plugin::ProgramFileForm& CMyeq::ProgramFiles() const { return kFiles; }

// Memories count from 1 and the array from 0; a number outside 1 to kMemories gives an empty text,
// never null.
const char* CMyeq::MemoryName(int memory) const {
  return memory >= 1 && memory <= kMemories ? m_memoryNames[memory - 1] : "";
}

int CMyeq::RecallMemory(int memory) {
  if (memory < 1 || memory > kMemories) return 0;
  if (!m_detected) {
    ShowMessage(plugin::UnansweredMemoryText("Memory", memory, "recalled", "9022"), MB_ICONEXCLAMATION);
    return 0;
  }
  // Queued before the settings read below, which is meant to fetch what the recall has loaded.
  QueueCommand(kMemoryRecall, memory);
  m_programName = std::string(m_memoryNames[memory - 1]).substr(0, kProgramNameMax);
  TakeSnapshot();
  // The memory's settings are read back at once; they are the stored program (ProcessMessage).
  m_recallRead.Sent();
  QueueProgramRead();
  return 1;
}

int CMyeq::StoreMemory(int memory, const std::string& name) {
  if (memory < 1 || memory > kMemories) return 0;
  // Refused aloud while the unit is not found; named only until the unit fails to acknowledge it.
  if (!m_detected) {
    ShowMessage(plugin::UnansweredMemoryText("Memory", memory, "stored", "9022"), MB_ICONEXCLAMATION);
    return 0;
  }
  // Kept before the name changes, so that a store the unit does not take can be undone.
  m_nameBeforeStore = m_programName;
  const std::string kept = plugin::UnitName(name, kNameSize);
  std::snprintf(m_memoryNames[memory - 1], sizeof m_memoryNames[0], "%s", kept.c_str());
  QueueCommand(kParameterWrite, kNameParameter, kept);
  QueueCommand(kMemoryStore, memory);
  m_programName = kept;
  TakeSnapshot();
  return 1;
}

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::string name = ProgramNameOf(path, comment);
  return StoreProgramAs(path, WriteSymetrixFile(m_model, name), name) ? 1 : 0;
}

int CMyeq::RecallFromFile(const std::string& path) {
  // The file is read into a copy, so a refused or unreadable file leaves the model, the program
  // name and the snapshot as they were.
  symetrix::Model model = m_model;
  std::string comment;
  if (!ReadProgramFrom(path, kFiles, [&](const std::vector<uint8_t>& bytes) {
        return ReadSymetrixFile(bytes.data(), bytes.size(), &model, &comment) == FileCheck::kOk;
      }))
    return 0;
  m_model = model;
  m_programName = ProgramNameOf(path, comment, kProgramNameMax);
  TakeSnapshot();
  // The whole image goes out whether or not the unit is found.
  m_sendingProgram = true;
  QueueWrite(kWholeImage);
  QueueCommand(kOutputBypass);
  // The flag must span just the two calls above; left set, it would also cover later edits made
  // while the unit is not found.
  m_sendingProgram = false;
  return 1;
}

void CMyeq::DoRecallDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  plugin::RunMemoryDialog(*this, false, m_mainWindow);
  RequestMemoryNames();
}

void CMyeq::DoStoreDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  plugin::RunMemoryDialogBusy(*this, true, m_mainWindow);
  RequestMemoryNames();
}

void CMyeq::RecallWithSaveNote() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CSaveFirstNoteDlg note(CWnd::FromHandle(m_mainWindow));
  const auto answer = note.AskUnless(&m_noLoadSaveWarn, CYesNoNoteDlg::Answer::kRecallOnly);
  if (answer == CYesNoNoteDlg::Answer::kCancel) return;
  if (answer == CYesNoNoteDlg::Answer::kStoreFirst) DoStoreDialog();
  // The recall dialog follows the store dialog whether or not anything was stored there; only
  // Cancel in the note ends the sequence. The busy scope lasts until the method returns.
  BusyScope busy(m_host, 1);
  DoRecallDialog();
}
