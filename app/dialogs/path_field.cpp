/*
 * Copies paths into fixed-size fields whole or not at all, and limits what an edit accepts to
 * match.
 */
#include "path_field.h"

#include <afx/AfxMessageBox.h>
#include <afx/CFileException.h>
#include <afx/CWnd.h>
#include <win32/controls.h>
#include <win32/kernel.h>
#include <win32/window_text.h>

bool TakePath(CWnd* owner, char* field, size_t size, const char* path) {
  if (W32CopyWholeText(field, size, path)) return true;
  if (owner) {
    CFileException refused(CFileException::badPath, ERROR_FILENAME_EXCED_RANGE, path);
    char text[1024] = "";
    refused.GetErrorMessage(text, sizeof text, nullptr);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
  return false;
}

void LimitPathEdit(CWnd* dialog, int id, size_t size) {
  // One byte is left for the terminator. A size of 1 would send 0, which an edit control takes as
  // its largest limit.
  if (size > 1) dialog->SendDlgItemMessage(id, EM_LIMITTEXT, static_cast<WPARAM>(size - 1), 0);
}
