// The Save-type file dialog of the logs and reports: "txt" files, starting
// from the current name.
#pragma once

#include <afx/CString.h>

class CWnd;

// On OK the chosen path replaces `path`; false (path unchanged) otherwise.
bool BrowseTextFile(CWnd* parent, CString& path);
