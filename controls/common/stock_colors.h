// The stock colours a display control starts with.
#pragma once

#include <afx/CPropExchange.h>

namespace tqcontrols {

// After the class library's stock-property exchange: when loading from a set
// that holds no colour, the control's own start colours stand in place of
// the class library's defaults.
void UseOwnStockColorDefaults(CPropExchange* px, OLE_COLOR* backColor, OLE_COLOR backDefault, OLE_COLOR* foreColor,
                              OLE_COLOR foreDefault);

}  // namespace tqcontrols
