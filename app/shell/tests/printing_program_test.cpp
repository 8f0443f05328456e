// Printing in the running program: the page goes to a PDF file whose page
// shows the titles and the graphs in the printing colours; Print Window
// writes a .bmp file of the view in the colours chosen for it.
#include "program_dialogs.h"

#include <ColorScheme.h>
#include <KaApp.h>
#include <Page1.h>
#include <ViewState.h>
#include <ka_trace.h>
#include <kainput.h>
#include <mm_input.h>
#include <PrintInfoDlg.h>
#include <PrintWindowDlg.h>
#include <Graphs.h>
#include <afx/CPreviewView.h>
#include <afx/afxres_ids.h>
#include <win32/surface.h>
#include <zlib.h>
#include <katesting/dialog_driver.h>
#include <katesting/ui_driver.h>
#include <tqchart.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using PrintingInProgram = ProgramWithDialogs;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder of its own for the files a test writes.
struct TempFolder {
  TempFolder() {
    path = std::string(::testing::TempDir()) + "/ka-print-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    mkdir(path.c_str(), 0700);
  }
  ~TempFolder() {
    for (const std::string& f : Files()) std::remove((path + "/" + f).c_str());
    rmdir(path.c_str());
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    if (DIR* d = opendir(path.c_str())) {
      for (dirent* e; (e = readdir(d));)
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") files.push_back(e->d_name);
      closedir(d);
    }
    return files;
  }
  std::string path;
};

// The first page of a PDF the program wrote: its image as RGB rows.
struct PageImage {
  size_t width = 0, height = 0;
  double pointsWide = 0, pointsHigh = 0;  // the sheet (MediaBox), in points
  std::vector<uint8_t> rgb;
  COLORREF At(size_t x, size_t y) const {
    const uint8_t* p = &rgb[(y * width + x) * 3];
    return RGB(p[0], p[1], p[2]);
  }
  // How many pixels of the rows [top, bottom) have the colour.
  size_t Count(COLORREF colour, size_t top, size_t bottom) const {
    size_t n = 0;
    for (size_t y = top; y < bottom && y < height; ++y)
      for (size_t x = 0; x < width; ++x) n += At(x, y) == colour;
    return n;
  }
};

PageImage FirstPage(const std::string& pdf) {
  PageImage page;
  if (const size_t box = pdf.find("/MediaBox ["); box != std::string::npos) {
    double left = 0, bottom = 0;
    std::istringstream(pdf.substr(box + 11, 64)) >> left >> bottom >> page.pointsWide >> page.pointsHigh;
  }
  const size_t at = pdf.find("/Subtype /Image");
  if (at == std::string::npos) return page;
  page.width = std::stoul(pdf.substr(pdf.find("/Width ", at) + 7));
  page.height = std::stoul(pdf.substr(pdf.find("/Height ", at) + 8));
  const unsigned long length = std::stoul(pdf.substr(pdf.find("/Length ", at) + 8));
  const size_t data = pdf.find("stream\n", at) + 7;
  page.rgb.resize(page.width * page.height * 3);
  uLongf size = static_cast<uLongf>(page.rgb.size());
  if (uncompress(page.rgb.data(), &size, reinterpret_cast<const Bytef*>(pdf.data() + data), length) != Z_OK)
    page.rgb.clear();
  return page;
}

// Print: the custom information asked first, then the printer; the page
// carries the title at the top and the plot in the printing scheme's colour
// in the graph zone, and the display colours come back afterwards.
TEST_F(PrintingInProgram, PrintWritesThePageAsPdf) {
  FrameTestApp& a = *app;
  TempFolder folder;
  setenv("KA_PRINT_DIR", folder.path.c_str(), 1);
  a.m_bShowCustom = 1;
  ASSERT_NE(a.m_pPrintScheme, nullptr);
  CColorScheme* display = a.m_pCurrentScheme;
  const COLORREF printPlot = RGB(10, 200, 30);  // a plot colour nothing else has
  a.m_pPrintScheme->m_colors[9] = printPlot;
  bool asked = false, printer = false;
  ModalHandlers modals;
  modals.on(CPrintInfoDlg::IDD, [&](HWND dialog) {
    asked = true;
    SetItemText(dialog, PrintTextFields::kTitle1, "Hall A");
    SetItemText(dialog, PrintTextFields::kTitle2, "");
    SetItemText(dialog, PrintTextFields::kTitle3, "");
    SetItemText(dialog, PrintTextFields::kCreatedByText, "Tuned by me");
    PressButton(dialog, IDOK);
  });
  modals.otherwise([&](HWND dialog) {
    printer = true;
    PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdFilePrint);
  unsetenv("KA_PRINT_DIR");
  EXPECT_TRUE(asked);
  EXPECT_TRUE(printer);
  EXPECT_STREQ(a.m_title1, "Hall A");
  EXPECT_TRUE(a.m_bHaveCreatedByString);
  EXPECT_EQ(a.m_pCurrentScheme, display);
  EXPECT_FALSE(a.m_bBusy);
  const std::vector<std::string> files = folder.Files();
  ASSERT_EQ(files.size(), 1u);
  const PageImage page = FirstPage(ReadAll(folder.path + "/" + files[0]));
  ASSERT_FALSE(page.rgb.empty());
  ASSERT_GT(page.height, 100u);
  // The title's ink in the top tenth; the plot's colour in the graph zone
  // (the middle of the page).
  EXPECT_GT(page.width * page.height / 10 - page.Count(RGB(255, 255, 255), 0, page.height / 10), 0u);
  EXPECT_GT(page.Count(printPlot, page.height / 4, page.height / 2), page.width * page.height / 20);
  EXPECT_EQ(page.Count(printPlot, page.height * 3 / 4, page.height), 0u);  // the text block and footer
  if (const char* keep = std::getenv("KA_KEEP_PRINTED_PAGE")) {
    std::ofstream out(keep, std::ios::binary);
    out << "P6\n" << page.width << " " << page.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(page.rgb.data()), static_cast<std::streamsize>(page.rgb.size()));
  }
}

// Every text of the printed plot stands out from what is behind it, in the
// printing scheme's colours: the axis numbers and titles in its text colour on
// its graph background, the headline ("RTA") in its cursor colour on its plot
// colour, with none of the screen's colours left around them.
TEST_F(PrintingInProgram, PrintedPlotTextsStandOutInThePrintingColours) {
  FrameTestApp& a = *app;
  TempFolder folder;
  setenv("KA_PRINT_DIR", folder.path.c_str(), 1);
  a.m_bShowCustom = 0;
  ASSERT_NE(a.m_pPrintScheme, nullptr);
  ASSERT_NE(a.m_pPrintScheme, a.m_pCurrentScheme);
  // Colours of the printing scheme that nothing else on the page has.
  const COLORREF background = RGB(250, 240, 200), axis = RGB(30, 30, 160);
  const COLORREF plot = RGB(215, 250, 215), cursor = RGB(170, 20, 20);
  COLORREF* print = a.m_pPrintScheme->m_colors;
  print[8] = background;
  print[9] = plot;
  print[11] = cursor;
  print[19] = axis;
  ModalHandlers modals;
  modals.otherwise([&](HWND dialog) { PressButton(dialog, IDOK); });
  Command(CKaView::kCmdFilePrint);
  unsetenv("KA_PRINT_DIR");
  const std::vector<std::string> files = folder.Files();
  ASSERT_EQ(files.size(), 1u);
  const PageImage page = FirstPage(ReadAll(folder.path + "/" + files[0]));
  ASSERT_FALSE(page.rgb.empty());
  auto near = [](COLORREF c, COLORREF to) {
    return std::abs(GetRValue(c) - GetRValue(to)) <= 24 && std::abs(GetGValue(c) - GetGValue(to)) <= 24 &&
           std::abs(GetBValue(c) - GetBValue(to)) <= 24;
  };
  // The graph zone: the rows that carry the graph's background.
  size_t top = page.height, bottom = 0;
  for (size_t y = 0; y < page.height; ++y)
    for (size_t x = 0; x < page.width; x += 4)
      if (page.At(x, y) == background) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        break;
      }
  ASSERT_LT(top, bottom) << "no graph background of the printing colours";
  EXPECT_GT(page.Count(background, top, bottom + 1), page.width * (bottom - top) / 20);
  // The axis numbers and titles: ink of the text colour around the plot area.
  size_t axisInk = 0;
  for (size_t y = top; y <= bottom; ++y)
    for (size_t x = 0; x < page.width; ++x) axisInk += near(page.At(x, y), axis);
  EXPECT_GT(axisInk, 5000u);
  // The headline: its ink in the cursor colour, and behind it only the plot's colour.
  size_t left = page.width, right = 0, inkTop = page.height, inkBottom = 0;
  for (size_t y = top; y <= bottom; ++y)
    for (size_t x = 0; x < page.width; ++x)
      if (near(page.At(x, y), cursor)) {
        left = std::min(left, x);
        right = std::max(right, x);
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y);
      }
  ASSERT_LT(left, right) << "no headline in the cursor colour";
  size_t box = 0, behind = 0;
  for (size_t y = inkTop; y <= inkBottom; ++y)
    for (size_t x = left; x <= right; ++x) {
      const COLORREF c = page.At(x, y);
      if (near(c, cursor)) continue;
      ++box;
      behind += near(c, plot);
    }
  EXPECT_GT(behind, box * 9 / 10) << behind << " of " << box << " pixels around the headline in the plot's colour";
}

// Prints the page with the settings as they stand (Print, or the preview's
// Print) and gives the first page of the PDF written (the whole sheet).
PageImage PrintPage(PrintingInProgram& test, UINT command = CKaView::kCmdFilePrint) {
  TempFolder folder;
  setenv("KA_PRINT_DIR", folder.path.c_str(), 1);
  test.app->m_bShowCustom = 0;
  ModalHandlers modals;
  modals.otherwise([&](HWND dialog) { PressButton(dialog, IDOK); });
  test.Command(command);
  unsetenv("KA_PRINT_DIR");
  const std::vector<std::string> files = folder.Files();
  if (files.size() != 1) return PageImage{};
  return FirstPage(ReadAll(folder.path + "/" + files[0]));
}

// The plot areas on a page: the boxes of the plot's colour, one below the other.
std::vector<RECT> PlotBoxes(const PageImage& page, COLORREF plot) {
  std::vector<RECT> plots;
  for (size_t y = 0; y < page.height; ++y) {
    size_t left = page.width, right = 0;
    for (size_t x = 0; x < page.width; ++x)
      if (page.At(x, y) == plot) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    if (left > right) continue;
    if (plots.empty() || static_cast<size_t>(plots.back().bottom) + 20 < y)  // grid lines cross it
      plots.push_back(RECT{static_cast<LONG>(left), static_cast<LONG>(y), static_cast<LONG>(right), static_cast<LONG>(y)});
    RECT& box = plots.back();
    box.left = std::min<LONG>(box.left, static_cast<LONG>(left));
    box.right = std::max<LONG>(box.right, static_cast<LONG>(right));
    box.bottom = static_cast<LONG>(y);
  }
  return plots;
}

// Print Setup (文件 > 打印设置) as a user answers it: the orientation's radio
// button clicked, then OK. Gives whether the dialog opened on Landscape.
bool PrintSetup(PrintingInProgram& test, bool landscape) {
  bool openedOnLandscape = false;
  ModalHandlers modals;
  modals.otherwise([&](HWND dialog) {
    openedOnLandscape = ::IsDlgButtonChecked(dialog, rad2) == BST_CHECKED;
    katesting::ClickButton(dialog, landscape ? rad2 : rad1);
    PressButton(dialog, IDOK);
  });
  test.Command(ID_FILE_PRINT_SETUP);
  return openedOnLandscape;
}

// An A4 sheet of the orientation, in points.
void ExpectA4(const PageImage& page, bool landscape) {
  const double wide = landscape ? 841.89 : 595.28, high = landscape ? 595.28 : 841.89;
  EXPECT_NEAR(page.pointsWide, wide, 1.0);
  EXPECT_NEAR(page.pointsHigh, high, 1.0);
  EXPECT_EQ(page.width > page.height, landscape) << page.width << " x " << page.height << " pixels";
}

// The orientation chosen in Print Setup is the session's: the preview shows
// that sheet, Print (Ctrl+P) and the preview's Print write it, and Print Setup
// opens on it again after the prints.
TEST_F(PrintingInProgram, PrintSetupOrientationHoldsForThePrintsOfTheSession) {
  FrameTestApp& a = *app;
  a.m_bShowCustom = 0;
  EXPECT_FALSE(PrintSetup(*this, true)) << "the first Print Setup opens on Portrait";

  Command(CKaView::kCmdFilePrintPreview);
  auto* preview = dynamic_cast<CPreviewView*>(a.m_pMainFrame->GetActiveView());
  ASSERT_NE(preview, nullptr);
  W32Surface* sheet = W32SurfaceOfDC(preview->GetPreviewDC()->m_hDC);
  ASSERT_NE(sheet, nullptr);
  EXPECT_GT(W32SurfaceWidth(sheet), W32SurfaceHeight(sheet)) << "the preview's sheet";
  {
    SCOPED_TRACE("the preview's Print");
    ExpectA4(PrintPage(*this, AFX_ID_PREVIEW_PRINT), true);
  }
  {
    SCOPED_TRACE("Print");
    ExpectA4(PrintPage(*this), true);
  }
  EXPECT_TRUE(PrintSetup(*this, false)) << "Print Setup after the prints opens on Landscape";
  SCOPED_TRACE("Print after Portrait was chosen");
  ExpectA4(PrintPage(*this), false);
}

// The printed page keeps off the edges of the paper, where a printer prints
// nothing (4 mm on every side), and each plot area stands on it in its frame,
// drawn whole, with the axis labels' room on its left: one graph (the RTA),
// then two (the transfer function's phase and magnitude), on a portrait and on
// a landscape sheet.
TEST_F(PrintingInProgram, PrintedGraphsStayOnThePaperInWholeFrames) {
  FrameTestApp& a = *app;
  const COLORREF plot = RGB(10, 200, 30);  // a plot colour nothing else has
  a.m_pPrintScheme->m_colors[9] = plot;
  for (const auto& [landscape, graphs] :
       std::initializer_list<std::pair<bool, int>>{{false, 1}, {false, 2}, {true, 1}, {true, 2}}) {
    SCOPED_TRACE(std::string(landscape ? "landscape, " : "portrait, ") + (graphs == 1 ? "one graph" : "two graphs"));
    if (graphs == 1) {
      PrintSetup(*this, landscape);
      Command(CKaView::kCmdControlRta);
      ASSERT_EQ(a.GetNumGraphs(), 1);
    } else {
      Command(CKaView::kCmdControlTransfer);
      if (a.GetNumGraphs() != 2) Command(CKaView::kCmdPhase);
      ASSERT_EQ(a.GetNumGraphs(), 2);
    }
    const PageImage page = PrintPage(*this);
    ASSERT_FALSE(page.rgb.empty());
    ExpectA4(page, landscape);
    const size_t edge = std::min(page.width, page.height) * 4 / 210;  // 4 mm of the A4 sheet's 210
    size_t ink = 0;
    for (size_t y = 0; y < page.height; ++y)
      for (size_t x = 0; x < page.width; ++x) {
        const bool border = x < edge || x >= page.width - edge || y < edge || y >= page.height - edge;
        ink += border && page.At(x, y) != RGB(255, 255, 255);
      }
    EXPECT_EQ(ink, 0u) << "ink on the edges of the paper";
    const std::vector<RECT> plots = PlotBoxes(page, plot);
    ASSERT_EQ(plots.size(), static_cast<size_t>(graphs));
    for (const RECT& box : plots) {
      const size_t left = static_cast<size_t>(box.left), right = static_cast<size_t>(box.right);
      const size_t top = static_cast<size_t>(box.top), bottom = static_cast<size_t>(box.bottom);
      EXPECT_GT(left, page.width / 8) << "no room for the axis labels";
      EXPECT_LT(right, page.width - edge * 2) << "the plot runs to the paper's edge";
      // Its frame: black lines along each side, within half a millimetre (six pixels) of the plot's colour,
      // which a screen pixel stretched wide on a landscape sheet can stand off from it.
      auto framed = [&](bool upright, size_t at, size_t from, size_t to) {
        size_t lined = 0;
        for (size_t i = from; i <= to; ++i) {
          bool black = false;
          for (size_t d = at - 6; d <= at + 6; ++d)
            black = black || (upright ? page.At(d, i) : page.At(i, d)) == RGB(0, 0, 0);
          lined += black;
        }
        return lined * 100 / (to - from + 1);
      };
      EXPECT_GE(framed(true, left, top, bottom), 95u) << "left side";
      EXPECT_GE(framed(true, right, top, bottom), 95u) << "right side";
      EXPECT_GE(framed(false, top, left, right), 95u) << "top side";
      EXPECT_GE(framed(false, bottom, left, right), 95u) << "bottom side";
    }
  }
}

// How many pixels of a colour a graph shows on the screen, drawn afresh.
long PixelsOnScreen(CKaView* view, Graphs* g, COLORREF colour) {
  const HWND graph = WGGetGraphWindow(g->Desc());
  RECT inside;
  ::GetClientRect(graph, &inside);
  view->Update(1);
  const std::vector<COLORREF> pixels = katesting::WindowPixels(graph, inside);
  return static_cast<long>(std::count(pixels.begin(), pixels.end(), colour));
}

// The traces print in the printing scheme's colours: the live transfer
// function in its "Transfer Trace" colour, a reference in its "Reference A"
// colour, none in the display's; the display has its colours back afterwards.
TEST_F(PrintingInProgram, PrintedTracesTakeThePrintingColours) {
  FrameTestApp& a = *app;
  CColorScheme* display = a.m_pCurrentScheme;
  ASSERT_NE(a.m_pPrintScheme, display);
  const COLORREF transfer = RGB(200, 0, 200), refA = RGB(0, 90, 210);  // colours nothing else has
  a.m_pPrintScheme->m_colors[21] = transfer;
  a.m_pPrintScheme->m_colors[2] = refA;
  Command(CKaView::kCmdControlTransfer);
  ASSERT_TRUE(a.IsTransferMode());
  Command(CKaView::kCmdGenerate);
  Command(CKaView::kCmdAnalyzerOnOff);
  ASSERT_TRUE(a.m_bRunning);
  Graphs* magnitude = a.m_pView->GetPage1()->GetMagnitudeGraph();
  ASSERT_NE(magnitude, nullptr);
  const auto onScreen = [&](COLORREF colour) { return PixelsOnScreen(a.m_pView, magnitude, colour); };
  ASSERT_TRUE(katesting::PumpForUntil([&] { return onScreen(display->m_colors[21]) > 500; }, 20000, 250))
      << "the transfer function";
  auto count = [](const PageImage& page, COLORREF colour) {
    size_t n = 0;
    for (size_t y = 0; y < page.height; ++y)
      for (size_t x = 0; x < page.width; ++x) {
        const COLORREF c = page.At(x, y);
        n += std::abs(GetRValue(c) - GetRValue(colour)) <= 12 && std::abs(GetGValue(c) - GetGValue(colour)) <= 12 &&
             std::abs(GetBValue(c) - GetBValue(colour)) <= 12;
      }
    return n;
  };
  const PageImage live = PrintPage(*this);
  ASSERT_FALSE(live.rgb.empty());
  EXPECT_GT(count(live, transfer), 500u);
  EXPECT_EQ(count(live, display->m_colors[21]), 0u) << "the display's transfer colour on the paper";
  // The display's colours are back: the trace's and its plot's.
  EXPECT_EQ(static_cast<COLORREF>(a.m_pTraces[1]->colour), display->m_colors[21]);
  EXPECT_EQ(WGGetLineColor(magnitude->Desc(), magnitude->TracePlot(1), 0), display->m_colors[21]);

  // A reference alone: captured, then the analyzer off.
  a.m_pView->selectAndCapture(0);
  ASSERT_TRUE(katesting::PumpForUntil([&] { return onScreen(display->m_colors[2]) > 500; }, 20000, 250)) << "the reference";
  Command(CKaView::kCmdAnalyzerOnOff);
  ASSERT_FALSE(a.m_bRunning);
  ASSERT_TRUE(katesting::PumpForUntil([&] { return onScreen(display->m_colors[2]) > 500; }, 20000, 250))
      << "the reference alone";
  const PageImage reference = PrintPage(*this);
  ASSERT_FALSE(reference.rgb.empty());
  EXPECT_GT(count(reference, refA), 500u);
  EXPECT_EQ(count(reference, display->m_colors[2]), 0u) << "the display's reference colour on the paper";
  EXPECT_EQ(static_cast<COLORREF>(a.m_pTraces[2]->colour), display->m_colors[2]);
}

// Ink of a text in the printing font (12-point bold at the PDF printer's 300
// dpi), black on white, cut to its ink: one flag a pixel, row by row.
struct Ink {
  int width = 0, height = 0;
  std::vector<bool> on;
  size_t count = 0;
  bool At(int x, int y) const { return on[static_cast<size_t>(y * width + x)]; }
};

Ink InkOfText(const std::string& text) {
  Ink ink;
  W32Surface* surface = W32CreateSurface(8000, 200);
  HDC dc = W32CreateSurfaceDC(surface, POINT{0, 0}, nullptr);
  const RECT all{0, 0, 8000, 200};
  ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  HFONT font = ::CreateFont(-(12 * 300) / 72, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                            "Arial");
  HGDIOBJ old = ::SelectObject(dc, font);
  ::SetTextColor(dc, RGB(0, 0, 0));
  ::SetBkMode(dc, TRANSPARENT);
  ::TextOut(dc, 20, 20, text.c_str(), static_cast<int>(text.size()));
  ::SelectObject(dc, old);
  ::DeleteObject(font);
  const uint32_t* pixels = W32SurfacePixels(surface);
  const int stride = W32SurfaceStride(surface);
  auto inked = [&](int x, int y) { return (pixels[y * stride + x] & 0xFFFFFF) != 0xFFFFFF; };
  int left = 8000, right = -1, top = 200, bottom = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 8000; ++x)
      if (inked(x, y)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right >= 0) {
    ink.width = right - left + 1;
    ink.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) {
        ink.on.push_back(inked(x, y));
        ink.count += inked(x, y);
      }
  }
  W32DeleteSurfaceDC(dc);
  W32DestroySurface(surface);
  return ink;
}

// The places (top left) where a text's ink stands on the page, pixel for pixel.
std::vector<POINT> Find(const PageImage& page, const Ink& ink, size_t fromRow = 0, size_t toRow = SIZE_MAX) {
  std::vector<POINT> found;
  if (ink.width == 0) return found;
  const COLORREF white = RGB(255, 255, 255);
  const size_t first = static_cast<size_t>(std::find(ink.on.begin(), ink.on.end(), true) - ink.on.begin());
  const size_t firstX = first % static_cast<size_t>(ink.width), firstY = first / static_cast<size_t>(ink.width);
  toRow = std::min(toRow, page.height);
  for (size_t y = fromRow; y + static_cast<size_t>(ink.height) <= toRow; ++y)
    for (size_t x = 0; x + static_cast<size_t>(ink.width) <= page.width; ++x) {
      if (page.At(x + firstX, y + firstY) == white) continue;
      bool same = true;
      for (int ty = 0; same && ty < ink.height; ++ty)
        for (int tx = 0; same && tx < ink.width; ++tx)
          same = (page.At(x + static_cast<size_t>(tx), y + static_cast<size_t>(ty)) != white) == ink.At(tx, ty);
      if (same) found.push_back(POINT{static_cast<LONG>(x), static_cast<LONG>(y)});
    }
  return found;
}

PageImage PageOfSurface(W32Surface* surface) {
  PageImage page;
  page.width = static_cast<size_t>(W32SurfaceWidth(surface));
  page.height = static_cast<size_t>(W32SurfaceHeight(surface));
  const uint32_t* pixels = W32SurfacePixels(surface);
  const size_t stride = static_cast<size_t>(W32SurfaceStride(surface));
  for (size_t y = 0; y < page.height; ++y)
    for (size_t x = 0; x < page.width; ++x) {
      const uint32_t p = pixels[y * stride + x];
      page.rgb.insert(page.rgb.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)});
    }
  return page;
}

// The printed "Cursor:" read-out with the locked, the free and the difference
// read-outs and the coherence, longer than a line of the page: on the preview's
// page and on the printed one its parts stand as the screen's read-out label
// shows them (no glyph for the tabs between them), all of it, and inside the
// printable area.
TEST_F(PrintingInProgram, CursorReadoutPrintsWholeInsideThePrintableArea) {
  FrameTestApp& a = *app;
  a.m_bShowCustom = 0;
  Command(CKaView::kCmdControlTransfer);
  if (a.GetNumGraphs() != 2) Command(CKaView::kCmdPhase);
  ASSERT_EQ(a.GetNumGraphs(), 2);
  // The cursors placed with the mouse: the locked one (Ctrl+click), then the
  // free one where the mouse stops.
  Graphs* magnitude = a.m_pView->GetPage1()->GetMagnitudeGraph();
  ASSERT_NE(magnitude, nullptr);
  const HWND graph = WGGetGraphWindow(magnitude->Desc());
  auto at = [&](double hz, double db) {
    POINT p{};
    EXPECT_TRUE(WGEngToPixel(magnitude->Desc(), magnitude->XAxis(), hz, magnitude->YAxis(), db, &p));
    return p;
  };
  const POINT locked = at(12740, -1.9), free = at(1500, -11.2);
  ::SendMessage(graph, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(locked.x, locked.y));
  ::SendMessage(graph, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(locked.x, locked.y));
  katesting::MoveMouse(graph, free.x, free.y);
  ViewRunState& state = ViewState();
  ASSERT_TRUE(state.lockedShown);
  ASSERT_FALSE(state.freeText.empty());
  ASSERT_FALSE(state.diffText.empty());
  // Their read-outs as a measured system with phase and coherence gives them.
  state.lockedText = " 12.74 kHz, -1.9 dB, -49.4\xB0 ";
  state.freeText = " 1.50 kHz, -11.2 dB, -123.5\xB0\t, 97% ";
  state.diffText = " [-11234.9 Hz, -9.3 dB, -74.1\xB0] ";
  a.m_pView->updateReadout();

  // What the page must show: the label's parts one after the other.
  auto shown = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\t'), text.end());
    return InkOfText("Cursor: " + text);
  };
  const Ink label = InkOfText("Cursor:"), box = InkOfText("\t");
  ASSERT_GT(box.count, 0u) << "the font draws a box for a tab";
  auto check = [&](const PageImage& page, const std::string& printed) {
    ASSERT_FALSE(page.rgb.empty());
    const Ink whole = shown(printed);
    // The printable area: the sheet less 4.2 mm each side.
    const size_t printableRight = page.width - page.width * 42 / 2100;
    const std::vector<POINT> where = Find(page, label);
    ASSERT_EQ(where.size(), 1u) << "\"Cursor:\" on the page";
    const size_t left = static_cast<size_t>(where[0].x), top = static_cast<size_t>(where[0].y);
    EXPECT_GT(left + static_cast<size_t>(whole.width), printableRight) << "the read-out fits one line: no test: " << printed;
    // The read-out's rows: down to the first gap of most of a line.
    size_t bottom = top, blank = 0, rightmost = 0, count = 0;
    const size_t from = top - static_cast<size_t>(label.height) / 3;  // brackets stand above the capitals
    for (size_t y = from; y < page.height && blank < static_cast<size_t>(label.height) * 3 / 4; ++y) {
      bool any = false;
      for (size_t x = left; x < page.width; ++x)
        if (page.At(x, y) != RGB(255, 255, 255)) {
          any = true;
          ++count;
          rightmost = std::max(rightmost, x);
        }
      blank = any ? 0 : blank + 1;
      if (any) bottom = y;
    }
    EXPECT_TRUE(Find(page, box, from, bottom + 1).empty()) << "a box where the screen shows the parts side by side";
    EXPECT_LT(rightmost, printableRight - 10) << "the read-out runs to the printable area's edge";
    // All of it: as much ink as the whole line has.
    EXPECT_NEAR(static_cast<double>(count), static_cast<double>(whole.count), whole.count * 0.005);
  };

  Command(CKaView::kCmdFilePrintPreview);
  auto* preview = dynamic_cast<CPreviewView*>(a.m_pMainFrame->GetActiveView());
  ASSERT_NE(preview, nullptr);
  {
    SCOPED_TRACE("preview");
    check(PageOfSurface(W32SurfaceOfDC(preview->GetPreviewDC()->m_hDC)), a.m_pView->readoutLine);
  }
  SCOPED_TRACE("printed");
  check(PrintPage(*this, AFX_ID_PREVIEW_PRINT), a.m_pView->readoutLine);
}

// A cancelled custom print information cancels the print.
TEST_F(PrintingInProgram, CancelledPrintInformationPrintsNothing) {
  FrameTestApp& a = *app;
  TempFolder folder;
  setenv("KA_PRINT_DIR", folder.path.c_str(), 1);
  a.m_bShowCustom = 1;
  ModalHandlers modals;
  modals.on(CPrintInfoDlg::IDD, [&](HWND dialog) { PressButton(dialog, IDCANCEL); });
  modals.otherwise([&](HWND dialog) { PressButton(dialog, IDCANCEL); });
  Command(CKaView::kCmdFilePrint);
  unsetenv("KA_PRINT_DIR");
  EXPECT_TRUE(folder.Files().empty());
  EXPECT_FALSE(a.m_bBusy);
}

// Print Window to a file: the destination chooses the display colours by
// default, the file is a .bmp of the view's size holding the plot colour.
TEST_F(PrintingInProgram, PrintWindowWritesTheViewAsBmp) {
  FrameTestApp& a = *app;
  TempFolder folder;
  const std::string file = folder.path + "/view.bmp";
  a.m_bEntireWindow = 1;
  std::string schemeForFile, schemeForPrinter;
  ModalHandlers modals;
  modals.on(CPrintWindowDlg::IDD, [&](HWND dialog) {
    PressButton(dialog, CPrintWindowDlg::kToFile);
    schemeForFile = katesting::ItemText(dialog, CPrintWindowDlg::kScheme);
    PressButton(dialog, CPrintWindowDlg::kToPrinter);
    schemeForPrinter = katesting::ItemText(dialog, CPrintWindowDlg::kScheme);
    PressButton(dialog, CPrintWindowDlg::kToFile);
    PressButton(dialog, CPrintWindowDlg::kGraphOnly);
    SetItemText(dialog, CPrintWindowDlg::kFileName, file);
    PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdPrintWindow);
  EXPECT_EQ(schemeForFile, a.m_displaySchemeName);
  EXPECT_EQ(schemeForPrinter, a.m_printSchemeName);
  EXPECT_FALSE(a.m_bEntireWindow);
  const std::string bmp = ReadAll(file);
  ASSERT_GT(bmp.size(), 54u);
  ASSERT_EQ(bmp.compare(0, 2, "BM"), 0);
  auto le32 = [&](size_t at) {
    return static_cast<int32_t>(static_cast<uint8_t>(bmp[at]) | static_cast<uint8_t>(bmp[at + 1]) << 8 |
                                static_cast<uint8_t>(bmp[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 3])) << 24);
  };
  RECT view;
  ::GetWindowRect(a.m_pView->m_hWnd, &view);
  EXPECT_EQ(le32(18), view.right - view.left);
  EXPECT_EQ(std::abs(le32(22)), view.bottom - view.top);
  // The plot background of the display colours is in the picture.
  const COLORREF plot = a.m_pCurrentScheme->m_colors[9];
  const size_t offset = static_cast<size_t>(le32(10));
  const size_t row = (static_cast<size_t>(le32(18)) * 3 + 3) & ~size_t{3};
  size_t found = 0;
  for (size_t at = offset; at + 3 <= bmp.size(); at += 3) {
    if ((at - offset) % row + 3 > static_cast<size_t>(le32(18)) * 3) continue;
    const COLORREF c = RGB(static_cast<uint8_t>(bmp[at + 2]), static_cast<uint8_t>(bmp[at + 1]), static_cast<uint8_t>(bmp[at]));
    found += c == plot;
  }
  EXPECT_GT(found, 1000u);
}

// Print preview: the page with the places of the graphs, then its Print
// button prints the page to a PDF and the view comes back.
TEST_F(PrintingInProgram, PreviewShowsThePageAndPrintsIt) {
  FrameTestApp& a = *app;
  TempFolder folder;
  setenv("KA_PRINT_DIR", folder.path.c_str(), 1);
  a.m_bShowCustom = 0;
  ModalHandlers modals;
  modals.otherwise([&](HWND dialog) { PressButton(dialog, IDOK); });
  Command(CKaView::kCmdFilePrintPreview);
  auto* preview = dynamic_cast<CPreviewView*>(a.m_pMainFrame->GetActiveView());
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(a.m_pView->printing);
  W32Surface* page = W32SurfaceOfDC(preview->GetPreviewDC()->m_hDC);
  ASSERT_NE(page, nullptr);
  // Ink (the graphs' outlines and the placeholder texts) in the graph zone.
  size_t ink = 0;
  const int width = W32SurfaceWidth(page), height = W32SurfaceHeight(page);
  for (int y = height / 6; y < height / 2; ++y)
    for (int x = 0; x < width; ++x) ink += (W32SurfacePixels(page)[y * W32SurfaceStride(page) + x] & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_GT(ink, 100u);
  Command(AFX_ID_PREVIEW_PRINT);
  unsetenv("KA_PRINT_DIR");
  EXPECT_EQ(a.m_pMainFrame->GetActiveView(), a.m_pView);
  EXPECT_FALSE(a.m_pView->printing);
  ASSERT_EQ(folder.Files().size(), 1u);
  EXPECT_FALSE(FirstPage(ReadAll(folder.path + "/" + folder.Files()[0])).rgb.empty());
}

// The preview stands alone while the analyzer runs on under it: the mouse,
// which was over the graph, leaving it for the preview (which keeps the
// screen's cursor for its sheet) puts nothing of the live graph on it, and
// after Close the graph is drawn again.
TEST_F(PrintingInProgram, PreviewStandsAloneWhileTheAnalyzerRuns) {
  FrameTestApp& a = *app;
  a.m_bShowCustom = 0;
  const COLORREF plot = RGB(10, 200, 30);  // a plot colour nothing else has
  a.m_pCurrentScheme->m_colors[9] = plot;
  a.m_pView->applyColorScheme();
  Command(CKaView::kCmdGenerate);
  Command(CKaView::kCmdAnalyzerOnOff);
  ASSERT_TRUE(a.m_bRunning);
  const HWND graph = WGGetGraphWindow(a.m_pView->GetGraph1()->Desc());
  RECT inside;
  ::GetClientRect(graph, &inside);
  auto plotPixels = [&](HWND window) {
    RECT client;
    ::GetClientRect(window, &client);
    const std::vector<COLORREF> pixels = katesting::WindowPixels(window, client);
    return std::count(pixels.begin(), pixels.end(), plot);
  };
  ASSERT_TRUE(katesting::PumpForUntil([&] { return plotPixels(graph) > 1000; })) << "the graph drawn";
  katesting::MoveMouse(graph, inside.right / 2, inside.bottom / 2);
  ASSERT_TRUE(katesting::PumpForUntil([&] { return a.m_bFreeCursor; })) << "the free cursor follows the mouse";
  ASSERT_GT(plotPixels(graph), 1000);
  Command(CKaView::kCmdFilePrintPreview);
  auto* preview = dynamic_cast<CPreviewView*>(a.m_pMainFrame->GetActiveView());
  ASSERT_NE(preview, nullptr);
  // The mouse leaves the graph for the preview: the cursor stays for the sheet.
  ::PostMessageA(graph, WM_MOUSELEAVE, 0, 0);
  // Shown not to happen: the mouse-leave timer and the running analyzer have had their time, and
  // neither clears the cursor nor draws the live graph onto the preview.
  katesting::PumpFor(2000);
  EXPECT_TRUE(a.m_bFreeCursor);
  EXPECT_EQ(plotPixels(preview->m_hWnd), 0);
  Command(AFX_ID_PREVIEW_CLOSE);
  EXPECT_TRUE(katesting::PumpForUntil([&] { return plotPixels(graph) > 1000; })) << "the graph drawn again";
}

// In impulse mode at a rate of its own the delay locator holds the sound card: the preview's close leaves it
// there and opens no input for the analyzer (which the card would refuse with a box).
TEST_F(PrintingInProgram, PreviewClosedInImpulseModeLeavesTheCardToTheLocator) {
  FrameTestApp& a = *app;
  a.m_bShowCustom = 0;
  a.m_largeSR = a.m_smallSR = a.m_srImpulse = 48000;  // whichever set the locator uses
  ASSERT_NE(a.m_srImpulse, a.m_samplerate0);
  Command(CKaView::kCmdAnalyzerOnOff);
  Command(CKaView::kCmdControlImpulse);
  ASSERT_TRUE(a.m_bImpulse);
  ASSERT_FALSE(a.LiveInput()->IsValid()) << "the locator records at its own rate";
  a.shown.clear();
  Command(CKaView::kCmdFilePrintPreview);
  ASSERT_NE(dynamic_cast<CPreviewView*>(a.m_pMainFrame->GetActiveView()), nullptr);
  Command(AFX_ID_PREVIEW_CLOSE);
  EXPECT_EQ(a.m_pMainFrame->GetActiveView(), a.m_pView);
  EXPECT_EQ(a.shown, std::vector<std::string>{});
  EXPECT_FALSE(a.LiveInput()->IsValid());
  EXPECT_TRUE(a.m_bImpulse);
}

// The continuous delay locator serves the waiting messages before its next capture, from inside the sound card's
// buffer handling: a close waiting among them (a signal's) is left to the main loop, so that the window and the
// document are not taken away from under that handling.
TEST_F(PrintingInProgram, ACloseWaitingWhileTheLocatorServesMessagesIsLeftToTheMainLoop) {
  FrameTestApp& a = *app;
  Command(CKaView::kCmdControlImpulse);
  ASSERT_TRUE(a.m_bImpulse);
  HWND main = a.m_pMainFrame->m_hWnd;
  ::PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(a.PumpMessages(0, 0), 0);
  EXPECT_TRUE(::IsWindow(main));
  EXPECT_NE(a.m_pDoc, nullptr);
  MSG waiting;
  ASSERT_TRUE(::PeekMessageA(&waiting, main, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "the close is still waiting";
}

// The preview takes its keys as its toolbar marks them: Alt+I and Alt+O zoom in and out, Alt+C closes; the
// menu bar's Alt keys open their menus at once after it; Escape closes a preview too.
// The wheel over a zoomed preview scrolls the page, wherever the keyboard is.
TEST_F(PrintingInProgram, TheWheelScrollsAZoomedPreview) {
  FrameTestApp& a = *app;
  a.m_bShowCustom = 0;
  PrintSetup(*this, false);
  Command(CKaView::kCmdFilePrintPreview);
  auto* preview = dynamic_cast<CPreviewView*>(a.m_pMainFrame->GetActiveView());
  ASSERT_NE(preview, nullptr);
  Command(AFX_ID_PREVIEW_ZOOMIN);
  Command(AFX_ID_PREVIEW_ZOOMIN);
  ASSERT_EQ(preview->GetZoomState(), CPreviewView::ZOOM_IN);
  ::SetFocus(a.m_pMainFrame->m_hWnd);
  RECT r;
  ::GetWindowRect(preview->m_hWnd, &r);
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  const int top = ::GetScrollPos(preview->m_hWnd, SB_VERT);
  W32InjectMouseWheel(-2 * WHEEL_DELTA, x, y);
  katesting::PumpPending();
  const int down = ::GetScrollPos(preview->m_hWnd, SB_VERT);
  EXPECT_GT(down, top);
  W32InjectMouseWheel(WHEEL_DELTA, x, y);
  katesting::PumpPending();
  EXPECT_LT(::GetScrollPos(preview->m_hWnd, SB_VERT), down);
  Command(AFX_ID_PREVIEW_CLOSE);
}

TEST_F(PrintingInProgram, PreviewTakesItsKeysAndGivesTheMenuBarItsAltKeysBack) {
  FrameTestApp& a = *app;
  a.m_bShowCustom = 0;
  // Keys pressed together and let go, taken as the program's message loop takes them.
  auto keys = [&](std::initializer_list<UINT> held) {
    for (UINT k : held) W32InjectKey(k, TRUE);
    for (auto k = std::rbegin(held); k != std::rend(held); ++k) W32InjectKey(*k, FALSE);
    MSG waiting;
    while (::PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE) && waiting.message != WM_QUIT) a.PumpMessage();
  };
  auto preview = [&] { return dynamic_cast<CPreviewView*>(a.m_pMainFrame->GetActiveView()); };
  Command(CKaView::kCmdFilePrintPreview);
  ASSERT_NE(preview(), nullptr);
  keys({VK_MENU, 'I'});
  ASSERT_NE(preview(), nullptr);
  EXPECT_EQ(preview()->GetZoomState(), CPreviewView::ZOOM_MIDDLE);
  keys({VK_MENU, 'O'});
  ASSERT_NE(preview(), nullptr);
  EXPECT_EQ(preview()->GetZoomState(), CPreviewView::ZOOM_OUT);
  keys({VK_MENU, 'C'});
  EXPECT_EQ(a.m_pMainFrame->GetActiveView(), a.m_pView);
  EXPECT_FALSE(a.m_pView->printing);

  int menus = 0;
  katesting::ModalHandlers modals;
  modals.otherwise([&](HWND) {  // a menu opened: Escape closes it
    ++menus;
    W32InjectKey(VK_ESCAPE, TRUE);
    W32InjectKey(VK_ESCAPE, FALSE);
  });
  keys({VK_MENU, 'F'});
  keys({VK_MENU, 'S'});
  EXPECT_EQ(menus, 2);

  Command(CKaView::kCmdFilePrintPreview);
  ASSERT_NE(preview(), nullptr);
  keys({VK_ESCAPE});
  EXPECT_EQ(a.m_pMainFrame->GetActiveView(), a.m_pView);
  EXPECT_FALSE(a.m_pView->printing);
}

// The preview's place of the graph: graph 1's plot frame stretched over the
// graph zone as the graph prints (from its axis labels' room on the left to
// near the printable area's right edge), its placeholder text inside the frame.
TEST_F(PrintingInProgram, PreviewFrameStandsWhereTheGraphPrints) {
  FrameTestApp& a = *app;
  a.m_bShowCustom = 0;
  ASSERT_EQ(a.GetNumGraphs(), 1);
  Command(CKaView::kCmdFilePrintPreview);
  auto* preview = dynamic_cast<CPreviewView*>(a.m_pMainFrame->GetActiveView());
  ASSERT_NE(preview, nullptr);
  W32Surface* page = W32SurfaceOfDC(preview->GetPreviewDC()->m_hDC);
  ASSERT_NE(page, nullptr);
  const int width = W32SurfaceWidth(page), height = W32SurfaceHeight(page);
  auto ink = [&](int x, int y) { return (W32SurfacePixels(page)[y * W32SurfaceStride(page) + x] & 0xFFFFFF) != 0xFFFFFF; };
  // The frame's upright sides: the columns inked over a quarter of the page's height.
  std::vector<int> sides;
  for (int x = 0; x < width; ++x) {
    int n = 0;
    for (int y = 0; y < height; ++y) n += ink(x, y);
    if (n > height / 4) sides.push_back(x);
  }
  ASSERT_GE(sides.size(), 2u);
  const int left = sides.front(), right = sides.back();
  EXPECT_LT(left, width * 25 / 100);
  EXPECT_GT(right, width * 85 / 100);
  // Clear of the paper's edges, where the printer prints nothing: its last 4 mm of 210.
  EXPECT_GT(left, width * 4 / 210);
  EXPECT_LT(right, width - width * 4 / 210);
  // Its top and bottom: the rows inked over most of its width.
  std::vector<int> edges;
  for (int y = 0; y < height; ++y) {
    int n = 0;
    for (int x = left; x <= right; ++x) n += ink(x, y);
    if (n > (right - left) * 3 / 4) edges.push_back(y);
  }
  ASSERT_GE(edges.size(), 2u);
  const int top = edges.front(), bottom = edges.back();
  // The text: the ink inside the frame, clear of its edges.
  int textTop = height, textBottom = -1;
  for (int y = top + 3; y < bottom - 2; ++y)
    for (int x = left + 3; x < right - 2; ++x)
      if (ink(x, y)) {
        textTop = std::min(textTop, y);
        textBottom = std::max(textBottom, y);
      }
  ASSERT_GE(textBottom, 0) << "no placeholder text inside the frame";
  EXPECT_GT(textTop, top + (bottom - top) / 4);
  EXPECT_LT(textBottom, bottom - (bottom - top) / 4);
  Command(AFX_ID_PREVIEW_CLOSE);
}


// Prints with the custom information asked first, each of the print's dialogs
// holding the program for `held` ms before its OK (the analyzer runs on
// meanwhile; the dialogs stand over the graph, under the mouse).
PageImage PrintHeldByItsDialogs(PrintingInProgram& test, uint64_t held) {
  TempFolder folder;
  setenv("KA_PRINT_DIR", folder.path.c_str(), 1);
  test.app->m_bShowCustom = 1;
  {
    ModalHandlers modals;
    modals.otherwise([&](HWND dialog) {
      katesting::PumpFor(held);
      PressButton(dialog, IDOK);
    });
    test.Command(CKaView::kCmdFilePrint);
  }
  unsetenv("KA_PRINT_DIR");
  const std::vector<std::string> files = folder.Files();
  if (files.size() != 1) return PageImage{};
  return FirstPage(ReadAll(folder.path + "/" + files[0]));
}

// Where a frequency stands across a graph's plot on the screen: 0 at its left edge, 1 at its right.
double ScreenPlace(Graphs* g, double frequency) {
  double low = 0, high = 0;
  g->GetXRange(&low, &high);
  POINT at{}, left{}, right{};
  WGEngToPixel(g->Desc(), g->XAxis(), frequency, g->YAxis(), 0, &at);
  WGEngToPixel(g->Desc(), g->XAxis(), low, g->YAxis(), 0, &left);
  WGEngToPixel(g->Desc(), g->XAxis(), high, g->YAxis(), 0, &right);
  return static_cast<double>(at.x - left.x) / (right.x - left.x);
}

bool Near(COLORREF c, COLORREF to) {
  return std::abs(GetRValue(c) - GetRValue(to)) <= 24 && std::abs(GetGValue(c) - GetGValue(to)) <= 24 &&
         std::abs(GetBValue(c) - GetBValue(to)) <= 24;
}

// The column of a plot box with the most pixels of a colour in the rows from
// `from` to `to` of its height (fractions), and where it stands across the
// box (0 at its left edge, 1 at its right); -1 when the colour is not there.
double PagePlace(const PageImage& page, const RECT& box, COLORREF colour, double from, double to, size_t* most) {
  const size_t height = static_cast<size_t>(box.bottom - box.top);
  *most = 0;
  long best = -1;
  for (long x = box.left; x <= box.right; ++x) {
    size_t n = 0;
    for (size_t y = box.top + static_cast<size_t>(from * height); y < box.top + static_cast<size_t>(to * height); ++y)
      n += Near(page.At(static_cast<size_t>(x), y), colour);
    if (n > *most) *most = n, best = x;
  }
  return best < 0 ? -1 : static_cast<double>(best - box.left) / (box.right - box.left);
}

// The frequencies of a read-out line ("471.9 Hz", "1.25 kHz"), in their order.
std::vector<std::string> Frequencies(const std::string& line) {
  std::vector<std::string> found;
  const std::regex frequency("[0-9.]+ k?Hz");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), frequency); it != std::sregex_iterator(); ++it)
    found.push_back(it->str());
  return found;
}

// Peak holds: the columns of a box where a dash of the input's colour stands clear above its bar (two runs of
// it, or more, from top to bottom).
size_t DashedColumns(const RECT& box, const std::function<bool(long x, long y)>& on) {
  size_t dashed = 0;
  for (long x = box.left; x <= box.right; ++x) {
    int runs = 0;
    bool in = false;
    for (long y = box.top; y <= box.bottom; ++y) {
      runs += on(x, y) && !in;
      in = on(x, y);
    }
    dashed += runs >= 2;
  }
  return dashed;
}

// The columns of a page's plot box where a peak-hold dash of the colour stands clear above its bar.
size_t PeakHoldColumns(const PageImage& page, const RECT& box, COLORREF live) {
  return DashedColumns(
      box, [&](long x, long y) { return page.At(static_cast<size_t>(x), static_cast<size_t>(y)) == live; });
}

// The page is the screen's graph in the print's layout, however long the
// print's dialogs held the program: the RTA's peak holds stand above the bars
// as on the screen (the dialogs outlast their hold time), the threshold line
// across the plot in the printing colour of its input, and the free cursor,
// under the mouse the dialogs came up over, prints where the screen shows it
// and stands there after the print.
TEST_F(PrintingInProgram, PrintedRtaCarriesThePeakHoldsAndTheScreensCursor) {
  Stop();
  app.emplace();
  StartProgram(*app, "");  // the loopback's noise: the bars move under their peaks
  FrameTestApp& a = *app;
  ASSERT_TRUE(a.ShowsRta());
  ASSERT_TRUE(a.m_bPeakHold0);
  // Colours of the printing scheme that nothing else on the page has.
  const COLORREF live = RGB(200, 0, 200), plot = RGB(10, 200, 30), cursor = RGB(170, 20, 20);
  const COLORREF second = RGB(20, 60, 170);
  COLORREF* print = a.m_pPrintScheme->m_colors;
  print[0] = live;  // the live input and its peak hold
  print[1] = second;  // the other input and the threshold line
  print[9] = plot;
  print[11] = cursor;
  Command(CKaView::kCmdGenerate);
  Command(CKaView::kCmdAnalyzerOnOff);
  a.m_atPercent = 50;
  a.m_pView->setThresholdLine(-30);
  Graphs* g = a.m_pView->GetGraph1();
  const HWND graph = WGGetGraphWindow(g->Desc());
  RECT inside;
  ::GetClientRect(graph, &inside);
  ASSERT_TRUE(katesting::PumpForUntil([&] {
    a.m_pView->Update(1);
    const std::vector<COLORREF> pixels = katesting::WindowPixels(graph, inside);
    const auto on = [&](long x, long y) { return pixels[static_cast<size_t>(y * inside.right + x)] == a.m_pCurrentScheme->m_colors[0]; };
    return DashedColumns(RECT{0, 0, inside.right - 1, inside.bottom - 1}, on) * 2 > static_cast<size_t>(inside.right);
  }, 20000, 250)) << "peak holds above the bars across half the graph";
  katesting::MoveMouse(graph, inside.right * 45 / 100, inside.bottom / 2);
  ASSERT_TRUE(katesting::PumpForUntil([&] { return a.m_bFreeCursor; })) << "the free cursor under the mouse";
  const double freeX = g->FreeX();
  const double screenPlace = ScreenPlace(g, freeX);
  const std::vector<std::string> shown = Frequencies(a.m_pView->readoutLine);
  ASSERT_EQ(shown.size(), 1u) << a.m_pView->readoutLine;

  const PageImage page = PrintHeldByItsDialogs(*this, 4000);
  ASSERT_FALSE(page.rgb.empty());
  const std::vector<RECT> boxes = PlotBoxes(page, plot);
  ASSERT_EQ(boxes.size(), 1u);
  const RECT box = boxes[0];
  EXPECT_GT(PeakHoldColumns(page, box, live), static_cast<size_t>(box.right - box.left) / 10)
      << "columns with a peak hold above the bar";
  // The threshold line: a row of its colour across the plot.
  size_t longest = 0;
  for (long y = box.top; y <= box.bottom; ++y) {
    size_t n = 0;
    for (long x = box.left; x <= box.right; ++x) n += page.At(static_cast<size_t>(x), static_cast<size_t>(y)) == second;
    longest = std::max(longest, n);
  }
  EXPECT_GT(longest, static_cast<size_t>(box.right - box.left) * 9 / 10) << "no threshold line";
  // The free cursor's cross (clear of the headline and the note below the plot).
  size_t most = 0;
  const double printedPlace = PagePlace(page, box, cursor, 0.15, 0.9, &most);
  EXPECT_GT(most, 10u) << "no free cursor on the page";
  EXPECT_NEAR(printedPlace, screenPlace, 0.01);
  // The screen after the print.
  EXPECT_TRUE(a.m_bFreeCursor);
  EXPECT_EQ(g->FreeX(), freeX);
  EXPECT_EQ(Frequencies(a.m_pView->readoutLine), shown) << a.m_pView->readoutLine;
}

// A print and a preview leave the transfer function's screen as it was: the
// coherence trace (H) prints in the printing scheme's low-coherence colour and
// has the display's own colour and line width back after the print and after
// the preview, as the live trace has; the free cursor and the locked one (the
// peak, Shift+P) print at the frequencies the screen shows and keep them, and
// the preview's cursor line is the screen's too.
TEST_F(PrintingInProgram, PrintLeavesTheTransferScreenAsItWas) {
  Stop();
  app.emplace();
  StartProgram(*app, "gain_db=-6,eq_hz=1000,eq_db=6,eq_q=1.4,noise_db=-70");  // a peak at 1 kHz, a coherence below 100 %
  FrameTestApp& a = *app;
  CColorScheme* display = a.m_pCurrentScheme;
  ASSERT_NE(a.m_pPrintScheme, display);
  const COLORREF lowCoherence = display->m_colors[14];
  ASSERT_NE(lowCoherence, display->m_colors[0]);
  // Colours of the printing scheme that nothing else on the page has, and its own line width.
  const COLORREF coherence = RGB(200, 0, 200), plot = RGB(10, 200, 30), cursor = RGB(170, 20, 20),
                 locked = RGB(20, 60, 170);
  COLORREF* print = a.m_pPrintScheme->m_colors;
  print[9] = plot;
  print[11] = cursor;
  print[14] = coherence;
  print[15] = locked;
  a.m_pPrintScheme->m_lineWidth = display->m_lineWidth + 2;
  Command(CKaView::kCmdControlTransfer);
  Command(CKaView::kCmdGenerate);
  Command(CKaView::kCmdAnalyzerOnOff);
  Graphs* g = a.m_pView->GetPage1()->GetMagnitudeGraph();
  ASSERT_NE(g, nullptr);
  const HWND graph = WGGetGraphWindow(g->Desc());
  RECT inside;
  ::GetClientRect(graph, &inside);
  const auto onScreen = [&](COLORREF colour) { return PixelsOnScreen(a.m_pView, g, colour); };
  ASSERT_TRUE(katesting::PumpForUntil([&] { return onScreen(display->m_colors[21]) > 500; }, 20000, 250))
      << "the transfer function";
  Command(CKaView::kCmdControlCoherence);
  ASSERT_TRUE(a.IsCoherenceTraceShown());
  // The measured coherence below 100 % somewhere (a single frame's is 100 % everywhere), and on the screen.
  const auto coherenceBelowFull = [&] {
    CKaTrace* source = a.m_pTraces[a.GetCoherenceTraceIndex(a.m_bForceLiveCoherence)];
    CKaInput* input = source ? source->input : nullptr;
    const double* c = input ? input->GetCoherence() : nullptr;
    return c && std::any_of(c, c + input->GetNumBins(), [](double v) { return v > 0 && v < 0.9; });
  };
  ASSERT_TRUE(katesting::PumpForUntil([&] { return coherenceBelowFull() && onScreen(lowCoherence) > 100; }, 20000, 250))
      << "the coherence measured and shown";
  katesting::MoveMouse(graph, inside.right * 40 / 100, inside.bottom / 2);
  ASSERT_TRUE(katesting::PumpForUntil([&] { return a.m_bFreeCursor; })) << "the free cursor under the mouse";
  Command(CKaView::kCmdFindPeak);
  ASSERT_TRUE(katesting::PumpForUntil([&] { return g->LockedX() != TQ_NO_DATA; })) << "the peak found";
  ASSERT_TRUE(a.m_bFreeCursor);
  const double freeX = g->FreeX(), lockedX = g->LockedX();
  ASSERT_NE(lockedX, TQ_NO_DATA);
  const double freePlace = ScreenPlace(g, freeX), lockedPlace = ScreenPlace(g, lockedX);
  const std::vector<std::string> shown = Frequencies(a.m_pView->readoutLine);
  ASSERT_EQ(shown.size(), 3u) << a.m_pView->readoutLine;  // locked, free, difference
  // The screen's colours of the coherence and the live transfer function, and their line width.
  auto screenLooksAsBefore = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(WGGetLineColor(g->Desc(), g->TracePlot(0), 0), lowCoherence);
    EXPECT_EQ(WGGetLineColor(g->Desc(), g->TracePlot(1), 0), display->m_colors[21]);
    for (int slot : {0, 1}) EXPECT_EQ(WGGetLineWidth(g->Desc(), g->TracePlot(slot), 0), display->m_lineWidth);
    EXPECT_GT(onScreen(lowCoherence), 100) << "the coherence on the screen";
  };
  screenLooksAsBefore("before the print");

  const PageImage page = PrintHeldByItsDialogs(*this, 1000);
  ASSERT_FALSE(page.rgb.empty());
  const std::vector<RECT> boxes = PlotBoxes(page, plot);
  ASSERT_EQ(boxes.size(), 1u);
  size_t most = 0;
  PagePlace(page, boxes[0], coherence, 0, 1, &most);
  EXPECT_GT(most, 0u) << "no coherence in the printing colour";
  EXPECT_NEAR(PagePlace(page, boxes[0], cursor, 0.15, 0.9, &most), freePlace, 0.01) << "the free cursor";
  EXPECT_GT(most, 10u);
  EXPECT_NEAR(PagePlace(page, boxes[0], locked, 0.15, 0.9, &most), lockedPlace, 0.01) << "the locked cursor";
  EXPECT_GT(most, 10u);
  screenLooksAsBefore("after the print");
  EXPECT_EQ(g->FreeX(), freeX);
  EXPECT_EQ(g->LockedX(), lockedX);
  EXPECT_EQ(Frequencies(a.m_pView->readoutLine), shown) << a.m_pView->readoutLine;

  {
    ModalHandlers modals;
    modals.otherwise([&](HWND dialog) {
      katesting::PumpFor(1000);
      PressButton(dialog, IDOK);
    });
    Command(CKaView::kCmdFilePrintPreview);
  }
  ASSERT_NE(dynamic_cast<CPreviewView*>(a.m_pMainFrame->GetActiveView()), nullptr);
  EXPECT_EQ(Frequencies(a.m_pView->readoutLine), shown) << "the preview's cursor line";
  Command(AFX_ID_PREVIEW_CLOSE);
  ASSERT_TRUE(katesting::PumpForUntil([&] { return a.m_pMainFrame->GetActiveView() == a.m_pView; })) << "the preview closed";
  screenLooksAsBefore("after the preview");
}

}  // namespace

// A print says which file it wrote; with a print folder that does not exist
// it says that the file could not be saved, and nothing is written. Print
// Window to the printer says the same of its file.
TEST_F(PrintingInProgram, PrintingTellsTheFileWrittenOrTheFailure) {
  FrameTestApp& a = *app;
  TempFolder folder;
  a.m_bShowCustom = 0;
  ModalHandlers modals;
  modals.otherwise([&](HWND dialog) { PressButton(dialog, IDOK); });
  setenv("KA_PRINT_DIR", folder.path.c_str(), 1);
  a.shown.clear();
  Command(CKaView::kCmdFilePrint);
  ASSERT_EQ(folder.Files().size(), 1u);
  EXPECT_EQ(a.shown, std::vector<std::string>{"The printout was written to \"" + folder.path + "/" + folder.Files()[0] + "\"."});

  const std::string missing = folder.path + "/missing";
  setenv("KA_PRINT_DIR", missing.c_str(), 1);
  a.shown.clear();
  Command(CKaView::kCmdFilePrint);
  ASSERT_EQ(a.shown.size(), 1u);
  EXPECT_EQ(a.shown[0].rfind("Error saving \"" + missing + "/", 0), 0u) << a.shown[0];
  EXPECT_EQ(a.shown[0].substr(a.shown[0].size() - 6), ".pdf\"\n") << a.shown[0];
  EXPECT_FALSE(std::filesystem::exists(missing));

  modals.on(CPrintWindowDlg::IDD, [&](HWND dialog) {
    PressButton(dialog, CPrintWindowDlg::kToPrinter);
    PressButton(dialog, IDOK);
  });
  a.shown.clear();
  Command(CKaView::kCmdPrintWindow);
  unsetenv("KA_PRINT_DIR");
  ASSERT_EQ(a.shown.size(), 1u);
  EXPECT_EQ(a.shown[0].rfind("Error saving \"" + missing + "/", 0), 0u) << a.shown[0];
  EXPECT_FALSE(a.m_bBusy);
}

// Print Window into a folder that does not exist says that the picture was
// not saved.
TEST_F(PrintingInProgram, PrintWindowTellsWhenTheBmpCannotBeSaved) {
  FrameTestApp& a = *app;
  TempFolder folder;
  const std::string file = folder.path + "/missing/view.bmp";
  ModalHandlers modals;
  modals.on(CPrintWindowDlg::IDD, [&](HWND dialog) {
    PressButton(dialog, CPrintWindowDlg::kToFile);
    SetItemText(dialog, CPrintWindowDlg::kFileName, file);
    PressButton(dialog, IDOK);
  });
  a.shown.clear();
  Command(CKaView::kCmdPrintWindow);
  EXPECT_EQ(a.shown, std::vector<std::string>{"Error saving \"" + file + "\"\n"});
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(a.m_bBusy);
}


namespace {

// A .bmp file's picture (24 bits, rows bottom up) as RGB rows.
PageImage BmpPicture(const std::string& bmp) {
  PageImage picture;
  if (bmp.size() < 54 || bmp.compare(0, 2, "BM") != 0) return picture;
  auto le32 = [&](size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(bmp[at])) |
                                static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 1])) << 8 |
                                static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 2])) << 16 |
                                static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 3])) << 24);
  };
  const int32_t width = le32(18), height = le32(22);
  if (width <= 0 || height == 0 || (static_cast<uint8_t>(bmp[28]) | static_cast<uint8_t>(bmp[29]) << 8) != 24) return picture;
  const size_t offset = static_cast<size_t>(le32(10));
  const size_t row = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  picture.width = static_cast<size_t>(width);
  picture.height = static_cast<size_t>(std::abs(height));
  if (offset + row * picture.height > bmp.size()) return PageImage{};
  for (size_t y = 0; y < picture.height; ++y) {
    const size_t stored = height > 0 ? picture.height - 1 - y : y;
    const char* p = bmp.data() + offset + stored * row;
    for (size_t x = 0; x < picture.width; ++x, p += 3)
      picture.rgb.insert(picture.rgb.end(), {static_cast<uint8_t>(p[2]), static_cast<uint8_t>(p[1]), static_cast<uint8_t>(p[0])});
  }
  return picture;
}

// Pixels of some colour (not white, grey or black) in the rows [top, bottom).
size_t ColouredPixels(const PageImage& page, size_t top, size_t bottom) {
  size_t n = 0;
  for (size_t y = top; y < bottom && y < page.height; ++y)
    for (size_t x = 0; x < page.width; ++x) {
      const COLORREF c = page.At(x, y);
      const int high = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
      const int low = std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
      n += high != low;
    }
  return n;
}

// Whether a graph's plot area stands above another's in the view.
bool Above(CKaView* view, Graphs* g, Graphs* other) {
  RECT r{}, o{};
  return view->plotRectInView(g, &r) && view->plotRectInView(other, &o) && r.top < o.top;
}

}  // namespace

// The spectrograph and the SPL history shown with the RTA print what the
// screen shows of them: the spectrograph's history in its colour table, the SPL
// history's columns in the printing scheme's colours, by Print on a portrait
// sheet and by the preview's Print on a landscape one; the screen keeps its
// history after the prints.
TEST_F(PrintingInProgram, PrintedHistoryDisplaysCarryTheScreensHistory) {
  Stop();
  app.emplace();
  StartProgram(*app, "");  // the loopback's noise
  FrameTestApp& a = *app;
  a.m_bShowCustom = 0;
  // A printing scheme of greys, so that only the spectrograph's colour table
  // (tinted greys from black to white) colours the page, with a plot grey
  // and an SPL bar colour nothing else has.
  COLORREF* print = a.m_pPrintScheme->m_colors;
  for (int i = 0; i < kSchemeColors; ++i) print[i] = RGB(40 + i, 40 + i, 40 + i);
  const COLORREF plot = RGB(235, 235, 235), bar = RGB(200, 0, 200);
  print[9] = plot;
  print[0] = print[1] = bar;  // either input's
  a.m_dynamicMin = -120;  // the spectrograph's colours reach down to the loopback's noise
  a.m_dynamicMax = -20;
  Command(CKaView::kCmdShowSpectrograph);
  ASSERT_TRUE(a.ShowsSpectrograph());
  ASSERT_TRUE(a.ShowsRta());
  ASSERT_EQ(a.GetNumGraphs(), 2);
  Command(CKaView::kCmdGenerate);
  Command(CKaView::kCmdAnalyzerOnOff);
  ASSERT_TRUE(a.m_bRunning);
  katesting::PumpFor(3000);
  Graphs* spectro = a.m_pView->GetPage1()->GetSpectroGraph();
  ASSERT_NE(spectro, nullptr);
  // The coloured pixels of the spectrograph's plot area on the screen.
  auto screenColoured = [&] {
    RECT plotArea;
    if (!a.m_pView->plotRectInView(spectro, &plotArea)) return size_t{0};
    PageImage picture;
    picture.width = static_cast<size_t>(plotArea.right - plotArea.left);
    picture.height = static_cast<size_t>(plotArea.bottom - plotArea.top);
    for (COLORREF c : katesting::WindowPixels(a.m_pView->m_hWnd, plotArea))
      picture.rgb.insert(picture.rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    return ColouredPixels(picture, 0, picture.height);
  };
  ASSERT_GT(screenColoured(), 500u) << "the screen's spectrograph";

  for (const bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape, the preview's Print" : "portrait, Print");
    PrintSetup(*this, landscape);
    if (landscape) {
      Command(CKaView::kCmdFilePrintPreview);
      ASSERT_NE(dynamic_cast<CPreviewView*>(a.m_pMainFrame->GetActiveView()), nullptr);
    }
    const PageImage page = PrintPage(*this, landscape ? static_cast<UINT>(AFX_ID_PREVIEW_PRINT) : static_cast<UINT>(CKaView::kCmdFilePrint));
    ASSERT_FALSE(page.rgb.empty());
    // The RTA's plot area; the spectrograph's picture on its side of it,
    // covering the spectrograph's plot area.
    const std::vector<RECT> boxes = PlotBoxes(page, plot);
    ASSERT_FALSE(boxes.empty());
    const bool spectroFirst = Above(a.m_pView, spectro, a.m_pView->GetPage1()->GetRtaGraph());
    const RECT rta = spectroFirst ? boxes.back() : boxes.front();
    const size_t from = spectroFirst ? 0 : static_cast<size_t>(rta.bottom) + 1;
    const size_t to = spectroFirst ? static_cast<size_t>(rta.top) : page.height;
    EXPECT_GT(ColouredPixels(page, from, to), 2000u) << "the spectrograph's history";
    EXPECT_EQ(boxes.size(), 1u) << "an empty plot area where the spectrograph's picture belongs";
    EXPECT_GT(screenColoured(), 500u) << "the screen's spectrograph after the print";
  }

  // Solid bars in the input's colour: the alarm levels above the range.
  a.m_bSolidSplHistory = 1;
  a.m_alarmShortLevel = a.m_alarmLongLevel = 200;
  Command(CKaView::kCmdShowSpectrograph);
  Command(CKaView::kCmdShowSplHistory);
  ASSERT_TRUE(a.ShowsSplHistory());
  ASSERT_FALSE(a.ShowsSpectrograph());
  ASSERT_EQ(a.GetNumGraphs(), 2);
  katesting::PumpFor(3000);
  for (const bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "SPL history, landscape" : "SPL history, portrait");
    PrintSetup(*this, landscape);
    const PageImage page = PrintPage(*this);
    ASSERT_FALSE(page.rgb.empty());
    // Two plot areas of the printing scheme's plot colour, the RTA's and the
    // SPL history's, this one with its columns in the bar colour.
    const std::vector<RECT> boxes = PlotBoxes(page, plot);
    ASSERT_EQ(boxes.size(), 2u);
    const RECT history = boxes[Above(a.m_pView, a.m_pView->GetPage1()->GetSplHistGraph(), a.m_pView->GetPage1()->GetRtaGraph()) ? 0 : 1];
    // (The newest columns stand at its right edge, beyond the plot colour's box.)
    size_t columns = 0;
    for (long y = history.top; y <= history.bottom; ++y)
      for (size_t x = static_cast<size_t>(history.left); x < page.width; ++x)
        columns += page.At(x, static_cast<size_t>(y)) == bar;
    EXPECT_GT(columns, 1000u) << "the SPL history's columns";
    // Only the readings taken since it was shown: the columns stand at its right.
    size_t early = 0;
    for (long y = history.top; y <= history.bottom; ++y)
      for (long x = history.left; x <= history.left + (history.right - history.left) / 4; ++x)
        early += page.At(static_cast<size_t>(x), static_cast<size_t>(y)) == bar;
    EXPECT_EQ(early, 0u) << "columns where the screen has none yet";
  }
}

// Without a level calibration the printed SPL history carries its warning in the printing scheme's colours, as
// the page's headlines: the cursor colour on the plot colour, not white on black.
TEST_F(PrintingInProgram, PrintedSplWarningTakesThePrintingColours) {
  Stop();
  app.emplace();
  StartProgram(*app, "");  // the loopback's noise
  FrameTestApp& a = *app;
  a.m_bShowCustom = 0;
  a.m_engDB = 0.0f;
  COLORREF* print = a.m_pPrintScheme->m_colors;
  for (int i = 0; i < kSchemeColors; ++i) print[i] = RGB(40 + i, 40 + i, 40 + i);
  const COLORREF plot = RGB(235, 235, 235), cursor = RGB(170, 20, 20);
  print[9] = plot;
  print[11] = cursor;
  Command(CKaView::kCmdShowSplHistory);
  ASSERT_TRUE(a.ShowsSplHistory());
  Command(CKaView::kCmdGenerate);
  Command(CKaView::kCmdAnalyzerOnOff);
  katesting::PumpFor(2000);
  ASSERT_FALSE(a.IsEngCalibrated());
  const PageImage page = PrintPage(*this);
  ASSERT_FALSE(page.rgb.empty());
  const std::vector<RECT> boxes = PlotBoxes(page, plot);
  ASSERT_EQ(boxes.size(), 2u);
  const RECT history = boxes[Above(a.m_pView, a.m_pView->GetPage1()->GetSplHistGraph(), a.m_pView->GetPage1()->GetRtaGraph()) ? 0 : 1];
  size_t ink = 0, white = 0;
  for (long y = history.top; y <= history.top + (history.bottom - history.top) / 4; ++y)
    for (long x = history.left; x <= history.right; ++x) {
      const COLORREF c = page.At(static_cast<size_t>(x), static_cast<size_t>(y));
      ink += c == cursor;
      white += c == RGB(255, 255, 255);
    }
  EXPECT_GT(ink, 50u) << "the warning in the cursor colour";
  EXPECT_EQ(white, 0u) << "white letters";
}

// Print Window takes the window the user chose it on: the RTA's peak holds,
// which the dialog held past their hold time, stand above the bars in the
// picture as they did on the screen.
TEST_F(PrintingInProgram, PrintWindowKeepsThePeakHolds) {
  Stop();
  app.emplace();
  StartProgram(*app, "");  // the loopback's noise: the bars move under their peaks
  FrameTestApp& a = *app;
  ASSERT_TRUE(a.m_bPeakHold0);
  TempFolder folder;
  const std::string file = folder.path + "/view.bmp";
  // Display colours nothing else has: the live input with its peak hold, and the plot.
  const COLORREF live = RGB(200, 0, 200), plot = RGB(10, 200, 30);
  a.m_pCurrentScheme->m_colors[0] = live;
  a.m_pCurrentScheme->m_colors[9] = plot;
  a.m_pView->applyColorScheme();
  Command(CKaView::kCmdGenerate);
  Command(CKaView::kCmdAnalyzerOnOff);
  katesting::PumpFor(3000);
  ModalHandlers modals;
  modals.on(CPrintWindowDlg::IDD, [&](HWND dialog) {
    katesting::PumpFor(4000);  // past the peak holds' hold time
    PressButton(dialog, CPrintWindowDlg::kToFile);
    PressButton(dialog, CPrintWindowDlg::kGraphOnly);
    SetItemText(dialog, CPrintWindowDlg::kFileName, file);
    PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdPrintWindow);
  const PageImage picture = BmpPicture(ReadAll(file));
  ASSERT_FALSE(picture.rgb.empty());
  const std::vector<RECT> boxes = PlotBoxes(picture, plot);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_GT(PeakHoldColumns(picture, boxes[0], live), static_cast<size_t>(boxes[0].right - boxes[0].left) / 10)
      << "columns with a peak hold above the bar";
}

// The preview keeps the screen's cursors: with the free cursor on the graph,
// the sheet's "Cursor:" line stands while the preview shows (its graphs put
// away under it), at each zoom, after a resize and on the page its Print
// prints; after Close the screen has its cursor as before.
TEST_F(PrintingInProgram, PreviewKeepsTheScreensCursor) {
  FrameTestApp& a = *app;
  a.m_bShowCustom = 0;
  Graphs* g = a.m_pView->GetGraph1();
  const HWND graph = WGGetGraphWindow(g->Desc());
  RECT inside;
  ::GetClientRect(graph, &inside);
  katesting::MoveMouse(graph, inside.right / 2, inside.bottom / 2);
  ASSERT_TRUE(a.m_bFreeCursor);
  const std::string shown = a.m_pView->readoutLine;
  ASSERT_FALSE(shown.empty());
  const double freeX = g->FreeX();
  const Ink label = InkOfText("Cursor:");
  auto preview = [&] { return dynamic_cast<CPreviewView*>(a.m_pMainFrame->GetActiveView()); };
  auto sheetHasTheCursor = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_NE(preview(), nullptr);
    preview()->UpdateWindow();  // the sheet drawn for what the preview shows now
    EXPECT_EQ(Find(PageOfSurface(W32SurfaceOfDC(preview()->GetPreviewDC()->m_hDC)), label).size(), 1u);
    EXPECT_TRUE(a.m_bFreeCursor);
    EXPECT_EQ(a.m_pView->readoutLine, shown);
  };

  Command(CKaView::kCmdFilePrintPreview);
  sheetHasTheCursor("opened");
  katesting::PumpFor(1000);  // a fixed time: the graphs' mouse watch (250 ms) does not take the cursor away
  sheetHasTheCursor("a second later");
  Command(AFX_ID_PREVIEW_ZOOMIN);
  sheetHasTheCursor("zoomed in");
  Command(AFX_ID_PREVIEW_ZOOMIN);
  sheetHasTheCursor("zoomed in twice");
  Command(AFX_ID_PREVIEW_ZOOMOUT);
  Command(AFX_ID_PREVIEW_ZOOMOUT);
  RECT frame;
  ::GetWindowRect(a.m_pMainFrame->m_hWnd, &frame);
  ::SetWindowPos(a.m_pMainFrame->m_hWnd, nullptr, 0, 0, frame.right - frame.left - 100, frame.bottom - frame.top - 80,
                 SWP_NOMOVE | SWP_NOZORDER);
  katesting::PumpPending();
  sheetHasTheCursor("resized");
  const PageImage printed = PrintPage(*this, AFX_ID_PREVIEW_PRINT);
  EXPECT_EQ(Find(printed, label).size(), 1u) << "the preview's Print";
  EXPECT_TRUE(a.m_bFreeCursor);
  EXPECT_EQ(a.m_pView->readoutLine, shown);

  Command(CKaView::kCmdFilePrintPreview);
  katesting::PumpFor(1000);  // a fixed time, as above
  Command(AFX_ID_PREVIEW_CLOSE);
  katesting::PumpFor(1000);  // a fixed time: the mouse, still over the graph, keeps the cursor there
  EXPECT_EQ(a.m_pMainFrame->GetActiveView(), a.m_pView);
  EXPECT_TRUE(a.m_bFreeCursor);
  EXPECT_EQ(g->FreeX(), freeX);
  EXPECT_EQ(a.m_pView->readoutLine, shown);
}

// Each zoom step of the preview shows the sheet larger, a landscape sheet as
// well as a portrait one, on a window that holds the whole sheet larger than
// its actual size.
TEST_F(PrintingInProgram, PreviewZoomEnlargesTheSheetInEitherOrientation) {
  FrameTestApp& a = *app;
  a.m_bShowCustom = 0;
  ::SetWindowPos(a.m_pMainFrame->m_hWnd, nullptr, 0, 0, 1920, 1080, SWP_NOZORDER);
  katesting::PumpPending();
  for (const bool landscape : {true, false}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    PrintSetup(*this, landscape);
    Command(CKaView::kCmdFilePrintPreview);
    auto* preview = dynamic_cast<CPreviewView*>(a.m_pMainFrame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    std::vector<long> widths{preview->GetPageRect(0).Width()};
    for (int step = 0; step < 2; ++step) {
      Command(AFX_ID_PREVIEW_ZOOMIN);
      widths.push_back(preview->GetPageRect(0).Width());
    }
    EXPECT_EQ(preview->GetZoomState(), CPreviewView::ZOOM_IN);
    EXPECT_LT(widths[0], widths[1]);
    EXPECT_LT(widths[1], widths[2]);
    Command(AFX_ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(preview->GetPageRect(0).Width(), widths[1]);
    Command(AFX_ID_PREVIEW_CLOSE);
  }
}

namespace {

// What a paused screen shows of the history display a graph holds and of the
// input level meter: the pixels of the plot area, of the meter and of its
// read-out and caption.
std::vector<COLORREF> PausedPicture(FrameTestApp& a, Graphs* history) {
  std::vector<COLORREF> pixels;
  RECT plot;
  if (history && a.m_pView->plotRectInView(history, &plot)) pixels = katesting::WindowPixels(a.m_pView->m_hWnd, plot);
  std::vector<HWND> meterWindows{a.m_pMainFrame->Meter().m_hWnd};
  for (UINT id : {bar_id::kSplText, bar_id::kSplType})
    if (CBarButton* label = a.m_pMainFrame->Control(kRightBar, id)) meterWindows.push_back(label->m_hWnd);
  for (HWND window : meterWindows) {
    RECT client{};
    if (!window || !::GetClientRect(window, &client)) continue;
    const std::vector<COLORREF> more = katesting::WindowPixels(window, client);
    pixels.insert(pixels.end(), more.begin(), more.end());
  }
  return pixels;
}

size_t Differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

}  // namespace

// With the analyzer paused, every print path leaves the screen as it was: the
// spectrograph's and the SPL history's pictures, the level meter's bars, its
// read-out and the caption above it (Print, the preview's Print..., and Print
// Window in a scheme other than the display's).
TEST_F(PrintingInProgram, PrintsLeaveAPausedScreenAsItWas) {
  Stop();
  app.emplace();
  StartProgram(*app, "");  // the loopback's noise
  FrameTestApp& a = *app;
  a.m_bShowCustom = 0;
  a.m_meterPeakDuration = 3600;  // the meter's peaks stand while the test looks
  a.m_dynamicMin = -120;         // the spectrograph's colours reach down to the loopback's noise
  a.m_dynamicMax = -20;
  // The box that tells where the printout went runs the program's messages under it, as a real one does.
  a.whileBoxOpen = [] { katesting::PumpFor(300); };
  // (Beside the folder each print makes and removes.)
  const std::string bmp = std::string(::testing::TempDir()) + "/ka-paused-window-" + std::to_string(getpid()) + ".bmp";
  Command(CKaView::kCmdGenerate);
  for (const UINT display : {CKaView::kCmdShowSpectrograph, CKaView::kCmdShowSplHistory}) {
    const bool spectrograph = display == CKaView::kCmdShowSpectrograph;
    SCOPED_TRACE(spectrograph ? "spectrograph" : "SPL history");
    if (a.m_bRunning) Command(CKaView::kCmdAnalyzerOnOff);
    if (!spectrograph) Command(CKaView::kCmdShowSpectrograph);  // off again
    Command(display);
    ASSERT_EQ(a.GetNumGraphs(), 2);
    Command(CKaView::kCmdAnalyzerOnOff);
    ASSERT_TRUE(a.m_bRunning);
    katesting::PumpFor(3000);
    Command(CKaView::kCmdPause);
    ASSERT_TRUE(a.m_bPaused);
    Graphs* history = spectrograph ? a.m_pView->GetPage1()->GetSpectroGraph() : a.m_pView->GetPage1()->GetSplHistGraph();
    ASSERT_NE(history, nullptr);
    katesting::PumpFor(500);
    const std::vector<COLORREF> before = PausedPicture(a, history);
    ASSERT_FALSE(before.empty());
    const std::vector<std::pair<const char*, std::function<void()>>> paths{
        {"Print", [&] { ASSERT_FALSE(PrintPage(*this).rgb.empty()); }},
        {"the preview's Print...",
         [&] {
           Command(CKaView::kCmdFilePrintPreview);
           ASSERT_NE(dynamic_cast<CPreviewView*>(a.m_pMainFrame->GetActiveView()), nullptr);
           ASSERT_FALSE(PrintPage(*this, AFX_ID_PREVIEW_PRINT).rgb.empty());
         }},
        {"Print Window",
         [&] {
           ModalHandlers modals;
           modals.on(CPrintWindowDlg::IDD, [&](HWND dialog) {
             PressButton(dialog, CPrintWindowDlg::kToFile);
             PressButton(dialog, CPrintWindowDlg::kWholeWindow);
             SetItemText(dialog, CPrintWindowDlg::kFileName, bmp);
             ::SendDlgItemMessageA(dialog, CPrintWindowDlg::kScheme, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(a.m_pPrintScheme->m_name));
             PressButton(dialog, IDOK);
           });
           Command(CKaView::kCmdPrintWindow);
           ASSERT_TRUE(std::filesystem::exists(bmp));
           std::remove(bmp.c_str());
         }},
    };
    for (const auto& [name, print] : paths) {
      SCOPED_TRACE(name);
      print();
      ASSERT_TRUE(a.m_bPaused);
      EXPECT_TRUE(katesting::PumpForUntil([&] { return Differing(PausedPicture(a, history), before) == 0; }))
          << Differing(PausedPicture(a, history), before) << " of " << before.size() << " pixels differ";
    }
    Command(CKaView::kCmdPause);
  }
}

// Print Window in the printing scheme draws the SPL history in that scheme, as
// the rest of the picture: its columns in the printing scheme's bar colour on
// its plot colour, none in the display's; the screen has its own colours back.
TEST_F(PrintingInProgram, PrintWindowDrawsTheSplHistoryInTheSchemeChosen) {
  Stop();
  app.emplace();
  StartProgram(*app, "");  // the loopback's noise
  FrameTestApp& a = *app;
  TempFolder folder;
  const std::string file = folder.path + "/window.bmp";
  const COLORREF plot = RGB(235, 235, 235), bar = RGB(200, 0, 200);
  COLORREF* print = a.m_pPrintScheme->m_colors;
  print[9] = plot;
  print[0] = print[1] = bar;  // either input's
  const COLORREF* display = a.m_pCurrentScheme->m_colors;
  ASSERT_NE(display[0], bar);
  a.m_bSolidSplHistory = 1;
  a.m_alarmShortLevel = a.m_alarmLongLevel = 200;  // above the range: every bar in the input's colour
  Command(CKaView::kCmdShowSplHistory);
  ASSERT_TRUE(a.ShowsSplHistory());
  Command(CKaView::kCmdGenerate);
  Command(CKaView::kCmdAnalyzerOnOff);
  Graphs* history = a.m_pView->GetPage1()->GetSplHistGraph();
  ASSERT_NE(history, nullptr);
  RECT box;
  ASSERT_TRUE(a.m_pView->plotRectInView(history, &box));
  const auto count = [&](const std::vector<COLORREF>& pixels, COLORREF c) {
    return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), c));
  };
  ASSERT_TRUE(katesting::PumpForUntil([&] {
    return count(katesting::WindowPixels(a.m_pView->m_hWnd, box), display[0]) > 1000;
  })) << "the SPL history's columns on the screen";
  const std::vector<COLORREF> screenBefore = katesting::WindowPixels(a.m_pView->m_hWnd, box);

  ModalHandlers modals;
  modals.on(CPrintWindowDlg::IDD, [&](HWND dialog) {
    PressButton(dialog, CPrintWindowDlg::kToFile);
    PressButton(dialog, CPrintWindowDlg::kGraphOnly);
    SetItemText(dialog, CPrintWindowDlg::kFileName, file);
    ::SendDlgItemMessageA(dialog, CPrintWindowDlg::kScheme, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(a.m_pPrintScheme->m_name));
    PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdPrintWindow);
  const PageImage picture = BmpPicture(ReadAll(file));
  ASSERT_FALSE(picture.rgb.empty());
  // The plot area's place in the picture of the view's window.
  RECT frame{};
  POINT origin{0, 0};
  ::GetWindowRect(a.m_pView->m_hWnd, &frame);
  ::ClientToScreen(a.m_pView->m_hWnd, &origin);
  std::vector<COLORREF> printed;
  for (long y = box.top; y < box.bottom; ++y)
    for (long x = box.left; x < box.right; ++x) {
      const long px = x + origin.x - frame.left, py = y + origin.y - frame.top;
      if (px >= 0 && py >= 0 && static_cast<size_t>(px) < picture.width && static_cast<size_t>(py) < picture.height)
        printed.push_back(picture.At(static_cast<size_t>(px), static_cast<size_t>(py)));
    }
  ASSERT_EQ(printed.size(), static_cast<size_t>((box.right - box.left) * (box.bottom - box.top)));
  EXPECT_GT(count(printed, bar), 1000u) << "the columns in the printing scheme's bar colour";
  EXPECT_GT(count(printed, plot), 1000u) << "the printing scheme's plot colour";
  EXPECT_EQ(count(printed, display[0]), 0u) << "columns in the display's colour";

  EXPECT_TRUE(katesting::PumpForUntil([&] {
    return count(katesting::WindowPixels(a.m_pView->m_hWnd, box), display[0]) > 1000;
  })) << "the screen's own colours back";
}

// A history whose columns do not divide the plot's width: the screen's
// scrolling carries the older columns into the strip left of its newest
// `frames` columns, and the landscape page spreads its readings over the whole
// plot width, so that its left edge holds columns where the screen has them.
TEST_F(PrintingInProgram, PrintedSplHistoryFillsThePlotWidthAsTheScreen) {
  Stop();
  app.emplace();
  StartProgram(*app, "");  // the loopback's noise
  FrameTestApp& a = *app;
  COLORREF* print = a.m_pPrintScheme->m_colors;
  const COLORREF plot = RGB(235, 235, 235), bar = RGB(200, 0, 200);
  print[9] = plot;
  print[0] = print[1] = bar;  // either input's
  a.m_bSolidSplHistory = 1;
  a.m_alarmShortLevel = a.m_alarmLongLevel = 200;  // every bar in the input's colour
  Command(CKaView::kCmdShowSplHistory);
  ASSERT_TRUE(a.ShowsSplHistory());
  Graphs* history = a.m_pView->GetPage1()->GetSplHistGraph();
  RECT screen;
  ASSERT_TRUE(a.m_pView->plotRectInView(history, &screen));
  // The column count that leaves the widest strip.
  const int width = screen.right - screen.left - 1;
  int frames = 8;
  for (int f = 8; f <= 40; ++f)
    if (width % f > width % frames) frames = f;
  const int strip = width % frames;
  ASSERT_GE(strip, 7) << width << " pixels, " << frames << " columns";
  a.m_splHistoryFrames = frames;
  a.m_pView->allocSplHistory();  // as the options page does
  Command(CKaView::kCmdGenerate);
  Command(CKaView::kCmdAnalyzerOnOff);
  const COLORREF screenBar = a.m_pCurrentScheme->m_colors[a.m_liveChannel ? 1 : 0];
  const RECT strip2{screen.left, screen.top, screen.left + strip / 2, screen.bottom};
  ASSERT_TRUE(katesting::PumpForUntil([&] {
    const std::vector<COLORREF> pixels = katesting::WindowPixels(a.m_pView->m_hWnd, strip2);
    return std::count(pixels.begin(), pixels.end(), screenBar) > 20;
  })) << "the screen's columns in the strip; " << a.m_splHistoryFrames << " frames; " << [&] {
    const std::vector<COLORREF> pixels = katesting::WindowPixels(a.m_pView->m_hWnd, screen);
    return std::count(pixels.begin(), pixels.end(), screenBar);
  }() << " bar pixels in the plot, " << strip << " strip";

  PrintSetup(*this, true);
  const PageImage page = PrintPage(*this);
  ASSERT_FALSE(page.rgb.empty());
  const std::vector<RECT> boxes = PlotBoxes(page, plot);
  ASSERT_EQ(boxes.size(), 2u);
  const bool above = Above(a.m_pView, history, a.m_pView->GetPage1()->GetRtaGraph());
  const RECT box = boxes[above ? 0 : 1];
  // The page's share of the screen's strip, its outer half; down to the RTA's
  // plot area or the sheet's foot (the columns stand below the plot colour).
  const long edge = box.left + (box.right - box.left) * strip / width / 2;
  const long foot = above ? boxes[1].top : static_cast<long>(page.height);
  size_t columns = 0;
  for (long y = box.top; y < foot; ++y)
    for (long x = box.left; x <= edge; ++x) columns += page.At(static_cast<size_t>(x), static_cast<size_t>(y)) == bar;
  EXPECT_GT(columns, 20u) << "columns at the plot's left edge, " << edge - box.left + 1 << " pixels";
}
