#include "note_once.h"

#include <afx/ModuleState.h>

#include "CNoteDlg.h"

namespace plugin {

void ShowNoteUntilDeclined(bool* declined) {
  if (*declined) return;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CNoteDlg note(nullptr);
  note.DoModal();
  *declined = note.m_dontShow != 0;
}

}  // namespace plugin
