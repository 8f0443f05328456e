// The unit's eight memories (names, recall, store) and EQ program files.
#include <eqp_header.h>
#include <eqp_file_io.h>
#include <tqlog.h>
#include <win32/controls.h>

#include <cstdio>

#include <afx/ModuleState.h>

#include "CMyeq.h"
#include "symetrix_dialog_ids.h"
#include "symetrix_file.h"
#include "symetrix_memory_dlg.h"

using namespace symetrix;

namespace {
constexpr size_t kProgramNameMax = 79;
}  // namespace

const char* CMyeq::MemoryName(int memory) const {
  return memory >= 1 && memory <= kMemories ? m_memoryNames[memory - 1] : "";
}

int CMyeq::RecallMemory(int memory) {
  if (memory < 1 || memory > kMemories) return 0;
  QueueCommand(kMemoryRecall, memory);
  m_programName = std::string(m_memoryNames[memory - 1]).substr(0, kProgramNameMax);
  MarkImageSaved();
  return 1;
}

int CMyeq::StoreMemory(int memory, const std::string& name) {
  if (memory < 1 || memory > kMemories) return 0;
  const std::string kept = name.substr(0, kNameSize);
  std::snprintf(m_memoryNames[memory - 1], sizeof m_memoryNames[0], "%s", kept.c_str());
  QueueCommand(kParameterWrite, kNameParameter, kept);
  QueueCommand(kMemoryStore, memory);
  m_programName = kept;
  MarkImageSaved();
  return 1;
}

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::string text = (comment.empty() ? plugin::EqpFileTitle(path) : comment).substr(0, plugin::kEqpCommentMax);
  if (!StoreProgramFile(path, WriteSymetrixFile(m_model, text))) return 0;
  m_programName = text;
  MarkImageSaved();
  m_lastOpenFolder = plugin::EqpFolderOf(path);
  return 1;
}

int CMyeq::RecallFromFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plugin::ReadEqpFile(path, kFileSize, &bytes)) return 0;
  symetrix::Model model = m_model;
  std::string comment;
  if (ReadSymetrixFile(bytes.data(), bytes.size(), &model, &comment) != FileCheck::kOk) {
    _log(1, "CMyeq::RecallFromDisk: %s refused\n", path.c_str());
    ShowMessage("\"" + path + "\" is not a " + kFileTag + " file.", MB_ICONEXCLAMATION);
    return 0;
  }
  m_lastOpenFolder = plugin::EqpFolderOf(path);
  m_model = model;
  m_programName = (comment.empty() ? plugin::EqpFileTitle(path) : comment).substr(0, kProgramNameMax);
  MarkImageSaved();
  QueueWrite(kWholeImage);
  QueueCommand(kOutputBypass);
  return 1;
}

void CMyeq::DoRecallDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  {
    CMemoryDlg dialog(*this, false, CWnd::FromHandle(m_mainWindow));
    dialog.DoModal();
  }
  RequestMemoryNames();
}

void CMyeq::DoStoreDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  {
    BusyScope busy(m_host, 1);
    CMemoryDlg dialog(*this, true, CWnd::FromHandle(m_mainWindow));
    dialog.DoModal();
  }
  RequestMemoryNames();
}

void CMyeq::RecallWithSaveNote() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!m_noLoadSaveWarn) {
    CSaveFirstNoteDlg note(CWnd::FromHandle(m_mainWindow));
    const INT_PTR answer = note.DoModal();
    m_noLoadSaveWarn = note.m_dontShow != 0;
    if (answer == IDCANCEL) return;
    if (answer == IDC_SYMETRIX_NOTE_YES) DoStoreDialog();
  }
  BusyScope busy(m_host, 1);
  DoRecallDialog();
}
