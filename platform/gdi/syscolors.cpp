// The system colour table (the classic default scheme) and its brushes.
#include <mutex>

#include "gdi_internal.h"

namespace gdi {
namespace {

// Keeps the system colours with one brush for each in a single table, built on first use.
// GetSysColor reads a colour, SetSysColors changes a colour and its brush together, and
// BrushArgument maps small handle values to the table's brushes before it tries an ordinary handle
// lookup. The brush objects themselves are not replaced, so a handle given out earlier stays valid
// and takes on a new colour.
constexpr int kColors = 31;

struct SysColors {
  COLORREF colors[kColors];
  std::shared_ptr<Brush> brushes[kColors];
  SysColors() {
    const COLORREF defaults[kColors] = {
        RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
        RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
        RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(192, 192, 192), RGB(0, 0, 0),       RGB(255, 255, 225),
        RGB(0, 0, 0),       RGB(0, 0, 255),     RGB(16, 132, 208),  RGB(181, 181, 181), RGB(0, 0, 128),
        RGB(192, 192, 192)};
    for (int i = 0; i < kColors; ++i) {
      colors[i] = defaults[i];
      brushes[i] = std::make_shared<Brush>();
      brushes[i]->color = defaults[i];
      brushes[i]->stock = true;
      Register(brushes[i]);
    }
  }
};

std::mutex g_lock;
SysColors& Table() {
  // The table is never deleted, so its brushes outlive the destruction of static objects at exit.
  static SysColors* t = new SysColors;
  return *t;
}

}  // namespace

// A brush argument may be a system colour index plus one, as FillRect documents.
std::shared_ptr<Brush> BrushArgument(HBRUSH h) {
  auto v = reinterpret_cast<uintptr_t>(h);
  // COLOR_WINDOW is 5, so a caller passes 6 and gets brushes[5]. Zero and values above 31 go to
  // the lookup.
  if (v >= 1 && v <= static_cast<uintptr_t>(kColors)) return Table().brushes[v - 1];
  return LookupAs<Brush>(h, Kind::Brush);
}

}  // namespace gdi

using namespace gdi;

DWORD GetSysColor(int index) {
  if (index < 0 || index >= kColors) return 0;
  std::lock_guard<std::mutex> lock(g_lock);
  return Table().colors[index];
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= kColors) return nullptr;
  return static_cast<HBRUSH>(HandleOf(Table().brushes[index].get()));
}

BOOL SetSysColors(int count, const INT* elements, const COLORREF* colors) {
  if (count < 0 || (count > 0 && (!elements || !colors))) return FALSE;
  std::lock_guard<std::mutex> lock(g_lock);
  for (int i = 0; i < count; ++i) {
    // An index out of range is skipped; the other entries still apply and the result stays TRUE.
    if (elements[i] < 0 || elements[i] >= kColors) continue;
    Table().colors[elements[i]] = colors[i];
    Table().brushes[elements[i]]->color = colors[i];
  }
  return TRUE;
}
