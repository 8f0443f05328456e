// The system's icons drawn from shapes: the question and the information in a white speech balloon, the
// exclamation on a yellow triangle, the error's cross on a red disc, a window for the application and a
// screen for the system. Each is drawn once for each size asked for and kept.
#include "system_icons.h"

#include "icon_shapes.h"

#include <map>
#include <mutex>
#include <utility>

namespace w32u {
namespace {

using namespace shapes;

constexpr uintptr_t kApplication = 32512, kHand = 32513, kQuestion = 32514, kExclamation = 32515,
                    kAsterisk = 32516, kWinLogo = 32517;

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kBlue = 0x0000FF, kNavy = 0x000080, kRed = 0xFF0000,
                   kDarkRed = 0x800000, kYellow = 0xFFFF00, kSilver = 0xC0C0C0, kTeal = 0x008080;

// Black-edged, a pixel wide at every size.
Layer Edged(Shape shape, uint32_t fill) { return Layer{std::move(shape), fill, kBlack, 1}; }
Layer Solid(Shape shape, uint32_t fill) { return Layer{std::move(shape), fill}; }

// A white balloon with its tail down to the left, casting a shadow.
Picture Balloon(Layer sign) {
  Shape body = Union({Ellipse({15.5, 12.5}, 14, 11), Polygon({{8, 19}, {15, 22.5}, {5, 29.5}})});
  return Picture{{Edged(std::move(body), kWhite), std::move(sign)}, true};
}

Picture Question() {
  const Point hook{15.5, 9.2}, turn{15.5, 15};
  const double radius = 3.4, half = 1.6, end = 50;
  const Point hookEnd = OnCircle(hook, radius, end);
  return Balloon(Solid(Union({Arc(hook, radius, 195, 360 + end, half), Stroke(hookEnd, turn, half),
                              Circle({15.5, 19.6}, 1.8)}),
                       kBlue));
}

Picture Information() {
  return Balloon(Solid(Union({Circle({15.5, 6.2}, 1.9), Box(14, 9.5, 17.5, 19.5), Box(12, 17.8, 19.5, 19.5),
                              Box(12.5, 9.5, 17.5, 11)}),
                       kBlue));
}

Picture Exclamation() {
  Shape triangle = Grown(Polygon({{15.5, 3.5}, {28, 26.5}, {3, 26.5}}), 1.2);
  Shape mark = Union({Grown(Polygon({{14.3, 9.5}, {16.7, 9.5}, {16.1, 17.5}, {14.9, 17.5}}), 1.1), Circle({15.5, 22}, 1.9)});
  return Picture{{Edged(std::move(triangle), kYellow), Solid(std::move(mark), kBlack)}, true};
}

Picture Hand() {
  const double r = 1.9;
  Shape cross = Union({Stroke({10.5, 10.5}, {19.5, 19.5}, r), Stroke({19.5, 10.5}, {10.5, 19.5}, r)});
  return Picture{{Layer{Circle({15, 15}, 13.5), kRed, kDarkRed, 1}, Solid(std::move(cross), kWhite)}, true};
}

Picture Application() {
  return Picture{{Edged(Box(2, 4, 30, 28), kWhite), Edged(Box(2, 4, 30, 9.5), kNavy)}};
}

Picture WinLogo() {
  return Picture{{Edged(Box(8, 25, 24, 29), kSilver), Edged(Box(13, 21, 19, 26), kSilver),
                  Edged(Box(3, 3, 29, 22), kSilver), Edged(Box(6, 6, 26, 19), kTeal)}};
}

Picture PictureOf(uintptr_t id) {
  switch (id) {
    case kApplication: return Application();
    case kHand: return Hand();
    case kQuestion: return Question();
    case kExclamation: return Exclamation();
    case kAsterisk: return Information();
    default: return WinLogo();
  }
}

}  // namespace

bool IsSystemIcon(uintptr_t id) { return id >= kApplication && id <= kWinLogo; }

const std::vector<int> &SystemIconSizes() {
  static const std::vector<int> sizes{16, 32, 48};
  return sizes;
}

bool SystemIconPixels(uintptr_t id, int size, w32d::WindowIcon *out) {
  if (!IsSystemIcon(id) || size <= 0) return false;
  static std::mutex lock;
  static auto *drawn = new std::map<std::pair<uintptr_t, int>, std::vector<uint32_t>>;
  std::lock_guard<std::mutex> guard(lock);
  auto [at, made] = drawn->try_emplace({id, size});
  if (made) at->second = Draw(PictureOf(id), size);
  out->width = out->height = size;
  out->argb = at->second;
  return true;
}

}  // namespace w32u
