// What one dbx build is: names, library file, class id and model traits.
// Each build defines kBuild in its own folder.
#pragma once

#include <device_object.h>
#include <win32/com_core.h>

#include "dbx_model.h"

namespace dbx {

struct BuildIdentity {
  plugin::DeviceIdentity names;
  const char* fileName;
  CLSID clsid;
  const ModelTraits& traits;
  int defaultUnit;  // unit ID before a port description is read
};

extern const BuildIdentity kBuild;

}  // namespace dbx
