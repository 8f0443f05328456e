/*
 * Asks the control for IAfxOleControl and passes on its failure code, or the result of Draw.
 */
#include "control_drawing.h"

#include <afx/AfxControlInterface.h>
#include <win32/com_ptr.h>

HRESULT DrawControl(IUnknown* control, HDC dc, const RECT& bounds) {
  ComPtr<IAfxOleControl> drawn;
  const HRESULT hr = control->QueryInterface(IID_IAfxOleControl, drawn.put_void());
  return FAILED(hr) ? hr : drawn->Draw(dc, &bounds);
}
