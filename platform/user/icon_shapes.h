// Pictures made of shapes on a square of 32 units, drawn at any size in pixels: the system's own icons.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace w32u::shapes {

struct Point {
  double x, y;
};

// A shape as its signed distance from a point to its edge, in units: below zero inside.
using Shape = std::function<double(Point)>;

// The point at `degrees` (clockwise on the screen from the right) on a circle.
Point OnCircle(Point centre, double radius, double degrees);

Shape Circle(Point centre, double radius);
Shape Ellipse(Point centre, double rx, double ry);
// A polygon's corners in order (either way round); the outside at its exact distance, so it can be rounded.
Shape Polygon(std::vector<Point> corners);
Shape Box(double left, double top, double right, double bottom);
// The segment from a to b with round ends, `radius` either side.
Shape Stroke(Point a, Point b, double radius);
// A thick arc about `centre` from angle `from` to `to` (degrees, clockwise on the screen from the right).
Shape Arc(Point centre, double radius, double from, double to, double halfWidth);
Shape Union(std::vector<Shape> parts);
// The shape grown by `by` units all round (corners become round).
Shape Grown(Shape shape, double by);

// A shape filled with one colour (0xRRGGBB) inside a band of another along its edge, `outline` pixels wide
// at every size (0: none).
struct Layer {
  Shape shape;
  uint32_t fill;
  uint32_t outline = 0;
  double outlinePixels = 0;
};

struct Picture {
  std::vector<Layer> layers;  // later layers over earlier ones
  bool shadow = false;        // a stippled grey shadow of the first layer, down and to the right
};

// The picture `size` pixels square as ARGB rows from the top: each pixel's colour is the mean of the layers
// over 4x4 points of it; it shows (alpha 255) where half its points or more fall in a layer and is clear
// (0) elsewhere, as an icon's mask has it.
std::vector<uint32_t> Draw(const Picture &picture, int size);

}  // namespace w32u::shapes
