// The print preview's toolbar: the program's own template AFX_IDD_PREVIEW_TOOLBAR
// when it has one, else the class library's.
#pragma once

#include <afx/CDialogBar.h>

namespace afx_internal {

// Makes the bar on the frame's top edge with id AFX_IDW_PREVIEW_BAR.
BOOL CreatePreviewToolBar(CDialogBar* bar, CWnd* frame);

// The bar's button whose text marks `letter` (any case) with '&', while it is shown and enabled; null when none.
HWND PreviewButtonByMnemonic(HWND bar, UINT letter);

// The texts of the One/Two Page button: what pressing it shows next.
LPCTSTR PreviewNumPageText(UINT pagesShown);

}  // namespace afx_internal
