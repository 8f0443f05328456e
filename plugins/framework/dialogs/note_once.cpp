/*
 * Runs a modal note under the given module state, then saves its check box in the caller's flag.
 */
#include "note_once.h"

#include <afx/ModuleState.h>

#include "CNoteDlg.h"

namespace plugin {

void ShowNoteUntilDeclinedIn(AFX_MODULE_STATE* state, bool* declined) {
  if (*declined) return;
  AFX_MANAGE_STATE(state);
  CNoteDlg note(nullptr);
  note.DoModal();
  *declined = note.m_dontShow != 0;
}

}  // namespace plugin
