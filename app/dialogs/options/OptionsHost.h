// What the option pages ask of the program while the options sheet is open;
// the view answers. Pages read and change the settings in place; what must
// happen after OK the view does from the pages' results.
#pragma once

#include <KaRunState.h>
#include <KaSettings.h>

class COptionsHost {
public:
  virtual KaSettings& Settings() = 0;
  virtual const KaRunState& RunState() = 0;
  virtual int MessageBox(const char* text, UINT type) = 0;
  // The phase graph's link to the transfer zoom (or the spectrograph's to the
  // RTA zoom) was switched: the graph follows at once when it is shown.
  virtual void PhaseZoomLinked() = 0;
  virtual void SpectrographZoomLinked() = 0;

protected:
  ~COptionsHost() = default;
};
