/*
 * Replaces a colour only while loading and only when the property set lacks it; the text read
 * serves as a presence test.
 */
#include "stock_colors.h"

#include <string>

namespace tqcontrols {

void UseOwnStockColorDefaults(CPropExchange* px, OLE_COLOR* backColor, OLE_COLOR backDefault, OLE_COLOR* foreColor,
                              OLE_COLOR foreDefault) {
  if (!px->IsLoading()) return;
  std::string text;
  if (backColor && !px->GetText("BackColor", &text)) *backColor = backDefault;
  if (foreColor && !px->GetText("ForeColor", &text)) *foreColor = foreDefault;
}

}  // namespace tqcontrols
