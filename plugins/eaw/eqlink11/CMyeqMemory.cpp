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

const plugin::ProgramFileForm kFiles = {
    .dialogs = {"Tessra EQ Memories (*.eqp) |*.eqp|| ", kCommentEdit, kPreviewText, " "},
    .largest = kFileSize,
    .kind = kFileTag,
    .storeAnswersOne = true};
}  // namespace

// Shown until the user ticks the box in the note; the answer is kept in the flag that the
// constructor registers as "noloadtime".
void CMyeq::ShowLoadTimeNote() {
  if (m_noLoadTime) return;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CNoteDlg note(CWnd::FromHandle(m_mainWindow), kNoteCheck);
  note.DoModal();
  m_noLoadTime = note.m_dontShow != 0;
}

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::string name = ProgramNameOf(path, comment);
  return StoreProgramAs(path, WriteEawFile(m_model, name), name) ? 1 : 0;
}

int CMyeq::RecallFromFile(const std::string& path) {
  // The file is read into a copy, so a failed or rejected read returns 0 with the current model
  // untouched.
  EawModel model = m_model;
  std::string comment;
  if (!ReadProgramFrom(path, kFiles, [&](const std::vector<uint8_t>& bytes) {
        return ReadEawFile(bytes.data(), bytes.size(), &model, &comment) == FileCheck::kOk;
      }))
    return 0;
  ShowLoadTimeNote();
  m_model = model;
  m_programName = ProgramNameOf(path, comment);
  // The snapshot copies m_model into the reference, so it must follow the assignment; the recalled
  // program then counts as unmodified.
  TakeSnapshot();
  // The new program goes out as one switch write and group writes 0 and 1, not band by band.
  QueueMessage(kSwitchWrite);
  QueueMessage(kGroupWrite, 0);
  QueueMessage(kGroupWrite, 1);
  return 1;
}

const plugin::ProgramFileForm& CMyeq::ProgramFiles() const { return kFiles; }
