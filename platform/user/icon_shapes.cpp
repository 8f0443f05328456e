// Shapes as signed distances, and pictures of them sampled into icon pixels.
#include "icon_shapes.h"

#include <algorithm>
#include <cmath>

namespace w32u::shapes {
namespace {

// Describes shapes as functions that give a point's signed distance to the edge, negative inside
// and positive outside, and turns stacks of them into icon pixels. The builders return closures
// that hold their own parameters, and Union and Grown wrap other shapes. Draw samples each pixel
// through LayerAt, which picks the topmost layer, and averages the colours. Shapes are measured in
// design units with y downwards, while outlines are measured in pixels.
constexpr double kUnits = 32;  // the design square
constexpr int kSamples = 4;    // points a pixel across
constexpr double kPi = 3.14159265358979323846;

double Length(double x, double y) { return std::sqrt(x * x + y * y); }

double SegmentDistance(Point p, Point a, Point b) {
  const double ax = p.x - a.x, ay = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
  // Clamping keeps the nearest point on the segment: for 0, 0 to 10, 0 and the point 13, 4, 1.3
  // becomes 1 and the distance 5. The small floor avoids dividing by zero when both ends coincide.
  const double along = std::clamp((ax * bx + ay * by) / std::max(bx * bx + by * by, 1e-12), 0.0, 1.0);
  return Length(ax - bx * along, ay - by * along);
}

// The topmost layer at a point, and whether the point lies in its outline band; nullptr where none is.
const Layer *LayerAt(const Picture &picture, Point p, double pixelsPerUnit, bool *inOutline) {
  for (auto it = picture.layers.rbegin(); it != picture.layers.rend(); ++it) {
    // Scaled to pixels, so an outline keeps its width at every icon size.
    const double d = it->shape(p) * pixelsPerUnit;
    if (d <= 0) {
      *inOutline = d > -it->outlinePixels;
      return &*it;
    }
  }
  return nullptr;
}

}  // namespace

// Angles run clockwise on the screen, as y grows downwards: 90 degrees lies below the centre.
Point OnCircle(Point centre, double radius, double degrees) {
  const double a = degrees * kPi / 180;
  return Point{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

Shape Circle(Point c, double r) {
  return [=](Point p) { return Length(p.x - c.x, p.y - c.y) - r; };
}

// Near enough to the true distance for an outline a pixel wide on an ellipse that is not too flat.
Shape Ellipse(Point c, double rx, double ry) {
  return [=](Point p) {
    const double x = p.x - c.x, y = p.y - c.y;
    const double k0 = Length(x / rx, y / ry), k1 = Length(x / (rx * rx), y / (ry * ry));
    // At the centre k1 is 0, so the smaller radius stands in for the quotient.
    return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
  };
}

Shape Polygon(std::vector<Point> corners) {
  return [corners = std::move(corners)](Point p) {
    double nearest = 1e300;
    bool inside = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const Point a = corners[j], b = corners[i];
      nearest = std::min(nearest, SegmentDistance(p, a, b));
      // Each edge crossed to the right of the point flips the state. The first test also leaves
      // out level edges, which would divide by zero.
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside ? -nearest : nearest;
  };
}

Shape Box(double l, double t, double r, double b) { return Polygon({{l, t}, {r, t}, {r, b}, {l, b}}); }

Shape Stroke(Point a, Point b, double radius) {
  return [=](Point p) { return SegmentDistance(p, a, b) - radius; };
}

Shape Arc(Point c, double radius, double from, double to, double halfWidth) {
  const Point start = OnCircle(c, radius, from), end = OnCircle(c, radius, to);
  return [=](Point p) {
    // atan2 gives -180 to 180, so the angle is turned into the range starting at from: for an arc
    // from 270 to 450, 10 becomes 370 and lies on it.
    double angle = std::atan2(p.y - c.y, p.x - c.x) * 180 / kPi;
    while (angle < from) angle += 360;
    while (angle >= from + 360) angle -= 360;
    if (angle <= to) return std::abs(Length(p.x - c.x, p.y - c.y) - radius) - halfWidth;
    // Beyond the arc the nearer end counts, which makes the ends round.
    return std::min(Length(p.x - start.x, p.y - start.y), Length(p.x - end.x, p.y - end.y)) - halfWidth;
  };
}

// The smallest distance wins; without parts nothing is inside.
Shape Union(std::vector<Shape> parts) {
  return [parts = std::move(parts)](Point p) {
    double d = 1e300;
    for (const Shape &s : parts) d = std::min(d, s(p));
    return d;
  };
}

Shape Grown(Shape shape, double by) {
  return [shape = std::move(shape), by](Point p) { return shape(p) - by; };
}

std::vector<uint32_t> Draw(const Picture &picture, int size) {
  std::vector<uint32_t> argb(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
  if (size <= 0 || picture.layers.empty()) return argb;
  const double pixelsPerUnit = size / kUnits, unitsPerSample = kUnits / size / kSamples;
  // At least one pixel: sizes 16, 32 and 48 give 1, 2 and 3.
  const int shadowOffset = std::max(1, size / 16);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int covered = 0;
      uint32_t r = 0, g = 0, b = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const Point p{((x * kSamples + sx) + 0.5) * unitsPerSample, ((y * kSamples + sy) + 0.5) * unitsPerSample};
          bool edge = false;
          const Layer *layer = LayerAt(picture, p, pixelsPerUnit, &edge);
          if (!layer) continue;
          const uint32_t colour = edge ? layer->outline : layer->fill;
          r += (colour >> 16) & 0xFF, g += (colour >> 8) & 0xFF, b += colour & 0xFF;
          ++covered;
        }
      uint32_t &pixel = argb[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)];
      // A pixel is opaque from 8 of its 16 samples on, otherwise empty or shadow.
      if (covered * 2 >= kSamples * kSamples) {
        const auto n = static_cast<uint32_t>(covered);
        // Averages over the covered samples only, so the background does not darken the edges;
        // adding n / 2 rounds to nearest.
        pixel = 0xFF000000u | ((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | (b + n / 2) / n;
        continue;
      }
      // The shadow shows through every other pixel, as a stipple does.
      const Point behind{(x + 0.5 - shadowOffset) / pixelsPerUnit, (y + 0.5 - shadowOffset) / pixelsPerUnit};
      // Only the bottom layer casts the shadow.
      if (picture.shadow && (x + y) % 2 == 0 && picture.layers.front().shape(behind) <= 0) pixel = 0xFF808080u;
    }
  return argb;
}

}  // namespace w32u::shapes
