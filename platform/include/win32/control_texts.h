// Extensions of this platform for tests that look at the dialogs the program shows: where controls draw
// their texts, and which dialogs are shown.
#pragma once

#include <win32/controls.h>

// One text a control draws of its own: the room it is drawn in and the box of the pixels it covers, the whole
// text (before any end ellipsis) unclipped, both in client coordinates. Index 0: a Button's or Static's own
// text, a closed drop-down list box's chosen item (an empty box when none is chosen); for a list view the
// index is the column whose heading it is. FALSE when the control draws no such text.
W32_API BOOL W32GetControlTextPlace(HWND control, int index, RECT *room, RECT *ink);

// Observers of dialogs shown: the dialog manager announces each of its dialogs when it is shown, once its
// WM_INITDIALOG has returned (a dialog shown from inside its WM_INITDIALOG is announced after it).
typedef void (*W32DialogShownObserver)(HWND dialog, void *context);
W32_API int W32AddDialogShownObserver(W32DialogShownObserver observer, void *context);
W32_API void W32RemoveDialogShownObserver(int id);
W32_API void W32NotifyDialogShown(HWND dialog);

// CreateDialogIndirectParamA for a template of the module's resources that the caller changed in memory: the
// dialog answers W32GetDialogTemplateId with the resource's name.
W32_API HWND W32CreateDialogOfResource(HINSTANCE instance, LPCDLGTEMPLATE tmpl, LPCSTR templateName, HWND parent,
                                       DLGPROC proc, LPARAM param);
