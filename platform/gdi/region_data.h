// Sets of pixels kept as y-bands of sorted, disjoint x-spans. Regions, clip
// areas and rasterized figures all use this form.
#pragma once

#include <win32/types.h>

#include <vector>

namespace gdi {

struct Span {
  int x0, x1;  // pixels x0 .. x1-1
};

struct Band {
  int y0, y1;  // rows y0 .. y1-1
  std::vector<Span> spans;
};

enum class SetOp { And, Or, Xor, Diff };

class RegionData {
 public:
  RegionData() = default;
  static RegionData FromRect(int left, int top, int right, int bottom);
  // Rows of spans starting at row `firstRow`; spans of a row may overlap or be unsorted.
  static RegionData FromRows(int firstRow, std::vector<std::vector<Span>> rows);

  bool Empty() const { return bands_.empty(); }
  bool IsRect() const { return bands_.size() == 1 && bands_[0].spans.size() == 1; }
  RECT Box() const;
  bool Contains(int x, int y) const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Complexity() const;
  void Offset(int dx, int dy);
  bool operator==(const RegionData& other) const;

  static RegionData Combine(const RegionData& a, const RegionData& b, SetOp op);
  RegionData Intersect(const RegionData& other) const { return Combine(*this, other, SetOp::And); }

  const std::vector<Band>& Bands() const { return bands_; }
  // The band holding row y, or nullptr.
  const Band* BandAt(int y) const;

 private:
  void Append(int y0, int y1, std::vector<Span>&& spans);
  std::vector<Band> bands_;
};

// Sorts spans and joins overlapping or touching ones.
void NormalizeSpans(std::vector<Span>& spans);
// a op b over two normalized span lists.
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, SetOp op);

}  // namespace gdi
