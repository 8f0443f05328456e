// The frame's accelerator table and the reduced tables a plug-in asks for
// while its own window has the keyboard.
#include "MainFrame.h"

#include "frame_ids.h"

#include <win32/kernel.h>
#include <win32/resources.h>

namespace {
// The program's own table (the plug-in asking may be the current resource module).
HACCEL LoadProgramAccelerators(UINT id) { return ::LoadAcceleratorsA(::GetModuleHandle(nullptr), MAKEINTRESOURCE(id)); }
}  // namespace

void CMainFrame::UseReducedAccelerators(BOOL keepLetters) {
  if (!m_bCreated || !m_hAccelTable) return;
  HACCEL reduced = LoadProgramAccelerators(keepLetters ? IDR_ACCEL_NO_DIGITS : IDR_ACCEL_NO_LETTERS);
  if (!reduced) return;
  m_hAccelTable = reduced;
  m_bAccelSwapped = TRUE;
}

void CMainFrame::RestoreAccelerators() {
  if (!m_hAccelTable) return;
  HACCEL full = LoadProgramAccelerators(IDR_MAINFRAME);
  if (!full) return;
  m_hAccelTable = full;
  m_bAccelSwapped = FALSE;
}
