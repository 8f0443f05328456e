// The view in a plain frame window on the headless display, with the live
// input on the loopback sound card under the manual clock and the 17 display
// traces in the application's table.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Page1.h"
#include <katesting/process_registry.h>
#include "view_rig.h"

class ViewFixture : public ::testing::Test, public ViewRig {
protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the live input at rate and FFT size in the given input mode.
  void OpenLive(int mode, unsigned rate = 48000, int fft = 4096);
  // Lets ms of audio arrive (the frame's wave-in pump), then one timer refresh.
  void Tick(int ms);
  // Transfer mode on the live input at 48 kHz: magnitude above phase, no
  // smoothing, the live phase bound.
  void OpenTransfer(int fft = 4096, int averages = 1);
  // A pixel near the top of a graph's plot, far from traces low in it, is
  // left alone by a data tick (after one that draws the whole plot); a forced
  // refresh draws it again.
  void ExpectADataTickLeavesTheTopRow(Graphs* g);
  // The pixels of a graph's plot rectangle (graph window pixels, its right
  // and bottom edges included), row by row; rect receives the rectangle.
  std::vector<COLORREF> PlotPicture(Graphs* g, RECT* rect = nullptr);
  Graphs* G1() { return view->GetGraph1(); }
  Graphs* G2() { return view->GetGraph2(); }
  CKaTrace* T(int slot) { return traces[slot].get(); }
};
