// EQ program files: the whole model to and from disk, and the load-time note.
#include <CNoteDlg.h>
#include <afx/ModuleState.h>
#include <eqp_file_dialogs.h>
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <win32/kernel.h>

#include "CMyeq.h"
#include "eaw_file.h"

using namespace eaw;

namespace {
constexpr int kNoteCheck = 1012;
constexpr int kCommentEdit = 1067;
constexpr int kPreviewText = 1005;

plugin::EqpDialogStyle FileStyle() {
  plugin::EqpDialogStyle style;
  style.filter = "Tessra EQ Memories (*.eqp) |*.eqp|| ";
  style.commentId = kCommentEdit;
  style.previewId = kPreviewText;
  style.previewSeparator = " ";
  return style;
}
}  // namespace

void CMyeq::ShowLoadTimeNote() {
  if (m_noLoadTime) return;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CNoteDlg note(CWnd::FromHandle(m_mainWindow), kNoteCheck);
  note.DoModal();
  m_noLoadTime = note.m_dontShow != 0;
}

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::string text = (comment.empty() ? plugin::EqpFileTitle(path) : comment).substr(0, plugin::kEqpCommentMax);
  if (!StoreProgramFile(path, WriteEawFile(m_model, text))) return 0;
  m_programName = text;
  TakeSnapshot();
  m_lastOpenFolder = plugin::EqpFolderOf(path);
  return 1;
}

int CMyeq::RecallFromFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plugin::ReadEqpFile(path, kFileSize, &bytes)) return 0;
  EawModel model = m_model;
  std::string comment;
  if (ReadEawFile(bytes.data(), bytes.size(), &model, &comment) != FileCheck::kOk) {
    _log(1, "CMyeq::RecallFromDisk: %s refused\n", path.c_str());
    ShowMessage("\"" + path + "\" is not a " + kFileTag + " file.", MB_ICONEXCLAMATION | MB_OK);
    return 0;
  }
  m_lastOpenFolder = plugin::EqpFolderOf(path);
  ShowLoadTimeNote();
  m_model = model;
  m_programName = (comment.empty() ? plugin::EqpFileTitle(path) : comment).substr(0, plugin::kEqpCommentMax);
  TakeSnapshot();
  QueueMessage(kSwitchWrite);
  QueueMessage(kGroupWrite, 0);
  QueueMessage(kGroupWrite, 1);
  return 1;
}

int CMyeq::StoreToDisk() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::string path, comment;
  if (!plugin::AskEqpSavePath(m_lastOpenFolder, m_mainWindow, &path, &comment, FileStyle())) return 1;
  StoreToFile(path, comment);
  return 1;
}

int CMyeq::RecallFromDisk() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::string path;
  if (!plugin::AskEqpOpenPath(m_lastOpenFolder, m_mainWindow, &path, FileStyle())) return 0;
  return RecallFromFile(path);
}
