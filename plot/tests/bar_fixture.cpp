#include "bar_fixture.h"

#include <algorithm>
#include <stdexcept>

#include "rta_broadcast.h"

namespace charttest {

void BarTest::SetUp() {
  ChartTest::SetUp();
  ASSERT_TRUE(registry_.made());
  tqchart::RtaBroadcastShutDown();  // the switch is read again from this test's registry
  page_ = MakePage("bars", 500, 300, 8);
  graph_ = MakeGraph(page_, 0, 0, 1, 1, [this](GrDesc* g, HDC hdc) {
    WGSetPlotArea(g, hdc, 0.1, 0.1, 0.9, 0.9, kPlotWhite, 0);
    WGScalePlotArea(g, 0, yMin_, xMax_, yMax_);
    WGSetLineStyle(g, hdc, 0, 1, RGB(0, 0, 0));
    xAxis_ = WGDrawXAxis(g, hdc, 0, 0, 0);
    yAxis_ = WGDrawYAxis(g, hdc, 0, 0, 0);
  });
  ASSERT_NE(graph_, nullptr);
  UpdateWindow(graph_->hWnd);  // the first paint builds the graph
  ASSERT_NE(xAxis_, 0);
  ASSERT_NE(yAxis_, 0);
  // The build is over (its object count reset): the plots the tests make follow the axes.
  graph_->nObjects = std::max(xAxis_, yAxis_);
  RECT client;
  GetClientRect(graph_->hWnd, &client);
  canvas_ = std::make_unique<Canvas>(client.right, client.bottom, kPlotWhite);
}

void BarTest::TearDown() {
  canvas_.reset();
  for (int set : setIds_) WGFreeDataSet(set, FALSE);
  tqchart::RtaBroadcastShutDown();
  ChartTest::TearDown();
}

int BarTest::DataSet(std::vector<double> x, std::vector<double> y) {
  // The data set keeps pointers into the vectors' buffers, which stay where they are.
  sets_.emplace_back(std::move(x), std::move(y));
  auto& s = sets_.back();
  int id = WGDefineDataSetPtr(nullptr, s.first.data(), s.second.data(), static_cast<int>(s.first.size()));
  setIds_.push_back(id);
  return id;
}

WORD BarTest::Bars(std::vector<double> x, std::vector<double> y, int type, COLORREF fill, int hatch, COLORREF edge) {
  int set = DataSet(std::move(x), std::move(y));
  return WGBargraph(graph_, nullptr, set, 1.0, 3, type, fill, hatch, edge);
}

std::vector<double>& BarTest::Y(int set) {
  for (size_t i = 0; i < setIds_.size(); ++i)
    if (setIds_[i] == set) return sets_[i].second;
  throw std::out_of_range("no such data set");
}

POINT BarTest::Device(double x, double y) {
  int lx = 0, ly = 0;
  EngToLog(graph_, xAxis_, yAxis_, x, y, &lx, &ly);
  return DeviceOf(lx, ly);
}

POINT BarTest::DeviceOf(int lx, int ly) {
  MapGraph(graph_, canvas_->dc);
  POINT p = {lx, ly};
  LPtoDP(canvas_->dc, &p, 1);
  return p;
}

RECT BarTest::PlotDevice() {
  RECT r = graph_->rcPlot;
  MapGraph(graph_, canvas_->dc);
  LPtoDP(canvas_->dc, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace charttest
