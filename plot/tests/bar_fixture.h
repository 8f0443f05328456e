// Test support for bars, grouped plots and partial redraws: one graph on a
// page, its plots made from data sets the test owns, drawn into a memory
// device context whose pixels the tests read. A private registry keeps the
// bar broadcast off unless a test switches it on.
#pragma once

#include <katesting/canvas.h>
#include <katesting/temp_registry.h>

#include <deque>
#include <memory>
#include <vector>

#include "chart_fixture.h"

namespace charttest {

constexpr COLORREF kPlotWhite = RGB(255, 255, 255);

class BarTest : public ChartTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A data set over the given values (kept by the fixture).
  int DataSet(std::vector<double> x, std::vector<double> y);
  WORD Bars(std::vector<double> x, std::vector<double> y, int type, COLORREF fill, int hatch = -1,
            COLORREF edge = 0xFFFFFFFF);
  // Device pixel of a data point in the memory canvas.
  POINT Device(double x, double y);
  // Device pixel of a logical point.
  POINT DeviceOf(int lx, int ly);
  RECT PlotDevice();
  // The y values of a data set made by DataSet (changing them changes the data).
  std::vector<double>& Y(int set);

  katesting::TempRegistry registry_;
  PgDesc* page_ = nullptr;
  GrDesc* graph_ = nullptr;
  WORD xAxis_ = 0, yAxis_ = 0;
  double yMin_ = 0, yMax_ = 10, xMax_ = 10;
  std::unique_ptr<Canvas> canvas_;  // the graph's client size

 private:
  std::deque<std::pair<std::vector<double>, std::vector<double>>> sets_;
  std::vector<int> setIds_;
};

}  // namespace charttest
