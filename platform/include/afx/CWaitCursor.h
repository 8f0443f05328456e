// CWaitCursor: the hourglass cursor for the life of the object.
#pragma once

#include <afx/CWinApp.h>

class CWaitCursor {
public:
  CWaitCursor() {
    if (CWinApp* app = AfxGetApp()) app->BeginWaitCursor();
  }
  ~CWaitCursor() {
    if (CWinApp* app = AfxGetApp()) app->EndWaitCursor();
  }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore() {
    if (CWinApp* app = AfxGetApp()) app->RestoreWaitCursor();
  }
};
