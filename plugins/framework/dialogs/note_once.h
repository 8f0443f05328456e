// The note a plug-in shows before a slow action (template 136), until the
// user ticks "Do not show this message again."; the flag is the plug-in's
// setting that remembers it.
#pragma once

#include <afx/ModuleState.h>

namespace plugin {

// Runs the note modally, with state current, unless *declined; afterwards
// *declined is the check box's state.
void ShowNoteUntilDeclinedIn(AFX_MODULE_STATE* state, bool* declined);

// The same with the state of the library this is compiled into: the note
// comes from the calling plug-in's own resources.
__attribute__((visibility("hidden"))) inline void ShowNoteUntilDeclined(bool* declined) {
  ShowNoteUntilDeclinedIn(AfxGetStaticModuleState(), declined);
}

}  // namespace plugin
