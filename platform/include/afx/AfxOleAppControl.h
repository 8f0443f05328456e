// How an OLE server application knows when it may end.
//
// The application keeps one count of the objects its clients hold (a server
// document locks the application while it lives) and a user-control flag:
// the user is in control of a program started from the shell, and not of one
// the system started to serve an object (the command-line switches
// "Embedding" and "Automation" clear the flag). When the count drops to zero
// and the user is not in control, the application ends: its main window is
// closed, or, when it has none, the message loop is told to quit.
//
// No other process can reach a class object registered here (this system has
// no calls between processes), so a server started by the system gets no
// client: the message loop therefore ends such a start as soon as its
// start-up is complete and it holds no object (CWinApp::Run), instead of
// running invisibly for ever.
#pragma once

#include <win32/types.h>

W32_API void AfxOleLockApp();
// The last unlock with the user out of control ends the application.
W32_API void AfxOleUnlockApp();
// Nonzero while no object of the application is held (the count is zero).
W32_API BOOL AfxOleCanExitApp();
W32_API BOOL AfxOleGetUserCtrl();
W32_API void AfxOleSetUserCtrl(BOOL userCtrl);
// Ends the application when the user is not in control (as the last unlock
// does); nothing otherwise.
W32_API void AfxOleOnReleaseAllObjects();
