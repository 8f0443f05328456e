// The two history displays of the spectrum mode, the spectrograph and the SPL
// history: each keeps an image of its graph window and a ring of values, adds
// one column per new value and scrolls the image; the chart library draws
// only the axes and titles around it.
#pragma once

#include <ColorBox.h>
#include <win32/gdi.h>

#include <vector>

struct HistoryImage {
  HistoryImage() = default;
  ~HistoryImage();
  HistoryImage(const HistoryImage&) = delete;
  HistoryImage& operator=(const HistoryImage&) = delete;
  HBITMAP bitmap = nullptr;
  RECT rect{};  // the plot rectangle in device pixels when the bitmap was made
  int head = 0;     // next column to write
  int tail = 0;     // next column to draw
  int pending = 0;  // written but not drawn yet
  int frames = 0;   // columns of the ring
  // The column of the ring under pixel column x of the plot (-1 without a ring).
  int ColumnAt(int x) const;
  // The oldest column not drawn yet: more than a ring's worth written
  // meanwhile leaves the newest `frames` of them.
  int FirstPending() const { return frames > 0 ? ((head - pending) % frames + frames) % frames : 0; }
};

// The spectrograph: per column one level in whole dB per pixel row, from the
// lowest frequency upwards.
struct SpectrographImage : HistoryImage {
  std::vector<short> ring;
  int rows = 0;
};

// The SPL history: one reading per column, and the lowest and highest reading
// since the last reset.
struct SplHistoryImage : HistoryImage {
  std::vector<double> ring;
  int filled = 0;  // readings written since the image was made, at most frames
  double minimum = 1000.0;
  double maximum = -1000.0;
};

struct HistoryDisplays {
  SpectrographImage spectro;
  SplHistoryImage spl;
  ColorBox colorBox;  // the spectrograph's colour table
  RampColors ramp;    // the end colours it was built with
};

// The colour-table index of a spectrograph level: the top colour at
// top (calibration offset + upper end of the range), colour 0 from
// numColors steps below it.
int SpectroColorIndex(double level, double top, double bottom, int numColors);
// The rows of an SPL-history plot: grid rows every rows/5 and the two alarm
// rows with their colours (the lower alarm level is the low alarm row).
struct SplZones {
  int rows = 0;
  int gridStep = 0;
  int lowRow = 0, highRow = 0;
  COLORREF grid = 0, plot = 0, lowAlarm = 0, highAlarm = 0, channel = 0;
  // The background colour of a row.
  COLORREF Background(int row) const;
  // The colour of a bar at a row.
  COLORREF Bar(int row) const;
};
class KaAppServices;
SplZones SplZonesOf(const KaAppServices& app, const COLORREF* colors, int rows);
// The grid and alarm rows over the black plot area of a fresh image.
void DrawSplGrid(HDC dc, const RECT& plot, const SplZones& zones);
class Graphs;
struct GrDesc;
// The stored image stretched onto the graph's plot area of a printer DC.
void PrintHistoryImage(Graphs* g, const HistoryImage& image, HDC printDC);
// The stored image's plot area stretched onto a box of a DC (logical units).
void StretchHistoryImage(HDC dc, const RECT& box, const HistoryImage& image);
// The time axis of a history display: one step per column.
void SetHistoryTimeAxis(Graphs* g, int frames);
// The graph's plot rectangle in device pixels; the DC is left drawing in
// device pixels.
RECT DevicePlotRect(GrDesc* desc, HDC dc);
// The image moved left by `shift` pixels within the plot rectangle.
void ScrollImage(HDC dc, const RECT& plot, int shift);
// The plot rectangle of the image onto the window.
void CopyImage(HDC windowDC, HDC imageDC, const RECT& plot);
// A horizontal run of pixels.
void PaintRun(HDC dc, int x, int y, int length, COLORREF colour);

// The pixel row (0 = bottom) of a level on an SPL-history plot of `rows` rows.
int SplRow(double level, double minDb, double maxDb, int rows);
