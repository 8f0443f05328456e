/*
 * Runs a modal save dialog and hands back the full path picked on OK.
 */
#include "browse_text_file.h"

#include <afx/CFileDialog.h>

bool BrowseTextFile(CWnd* parent, CString& path) {
  CFileDialog dialog(FALSE, "txt", path, OFN_HIDEREADONLY, "text files (*.txt) |*.txt|| ", parent);
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  return true;
}
