// The messages the program's, the plug-ins' and the wizards' code writes itself (the others come from
// their string tables), each as a user sees it: parts the code fills in given typical values.
#pragma once

#include <vector>

namespace walk {

std::vector<const char *> CodeMessages();

}  // namespace walk
