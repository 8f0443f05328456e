// COleControlModule: the application object of a library of controls. Its
// module's factories serve the controls (afx/COleObjectFactory.h).
#pragma once

#include <afx/CWinApp.h>

class W32_API COleControlModule : public CWinApp {
public:
  explicit COleControlModule(LPCTSTR appName = nullptr) : CWinApp(appName) {}
};
