// The note a plug-in shows before a slow action (template 136), until the
// user ticks "Do not show this message again."; the flag is the plug-in's
// setting that remembers it.
#pragma once

namespace plugin {

// Runs the note modally unless *declined; afterwards *declined is the check box's state.
void ShowNoteUntilDeclined(bool* declined);

}  // namespace plugin
