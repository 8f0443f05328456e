// Printer DCs: each page is drawn into a bitmap at the printer's resolution
// and the document is written as a PDF file, one image per page.
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

#include <win32/kernel.h>

#include "pdf_writer.h"
#include "print_job.h"

namespace gdi {

PrintJob::~PrintJob() {
  delete page;
  if (file) std::fclose(file);
}

namespace {

// The unprintable edge on every side of the sheet, in tenths of a millimetre.
constexpr int kUnprintableEdge = 42;

// Paper sizes in tenths of a millimetre.
bool PaperSize(short paper, int& w, int& h) {
  switch (paper) {
    case DMPAPER_LETTER: w = 2159; h = 2794; return true;
    case DMPAPER_LEGAL: w = 2159; h = 3556; return true;
    case DMPAPER_A3: w = 2970; h = 4200; return true;
    case DMPAPER_A4: w = 2100; h = 2970; return true;
    case DMPAPER_A5: w = 1480; h = 2100; return true;
  }
  return false;
}

// A file for a document that names none: "<title>-<date>-<time>.pdf" in the
// folder $KA_PRINT_DIR, else the home folder. The title keeps only letters,
// digits, '-', '_' and '.', so it can never leave the folder.
std::string DefaultOutputPath(const char* title) {
  const char* folder = std::getenv("KA_PRINT_DIR");
  if (!folder || !*folder) folder = std::getenv("HOME");
  if (!folder || !*folder) return std::string();
  std::string name;
  for (const char* p = title ? title : ""; *p && name.size() < 60; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
    name += plain ? static_cast<char>(c) : '_';
  }
  if (name.empty()) name = "document";
  SYSTEMTIME t;
  GetLocalTime(&t);
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "-%04u%02u%02u-%02u%02u%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond);
  std::string base = std::string(folder) + "/" + name + stamp;
  std::string path = base + ".pdf";
  for (int n = 2; access(path.c_str(), F_OK) == 0 && n < 1000; ++n) path = base + "-" + std::to_string(n) + ".pdf";
  return path;
}

// What became of the last document a printer DC of this process began or
// tried to begin, for the program to tell its user.
struct LastDocument {
  std::mutex lock;
  DWORD number = 0;
  std::string path;
  int outcome = -1;
};
LastDocument& Last() {
  static LastDocument last;
  return last;
}
void NoteDocument(const std::string& path, int outcome, bool begun) {
  LastDocument& last = Last();
  std::lock_guard<std::mutex> hold(last.lock);
  if (begun) ++last.number;
  last.path = path;
  last.outcome = outcome;
}

void FinishDocument(DC* dc, bool abort) {
  PrintJob* job = dc->job.get();
  if (!job || !job->inDocument) return;
  delete job->page;
  job->page = nullptr;
  job->inPage = false;
  job->inDocument = false;
  if (abort) {
    PdfAbort(*job);
    std::remove(job->documentPath.c_str());
    NoteDocument(job->documentPath, 0, false);
  }
  ++dc->clipGen;
}

}  // namespace

HDC CreatePrinterDC(const DEVMODEA* mode, bool infoOnly) {
  int w = 2100, h = 2970, dpiX = 300, dpiY = 300;
  bool landscape = false;
  if (mode) {
    if (mode->dmFields & DM_PAPERSIZE) {
      if (!PaperSize(mode->dmPaperSize, w, h)) return nullptr;
    }
    if ((mode->dmFields & DM_PAPERWIDTH) && mode->dmPaperWidth > 0) w = mode->dmPaperWidth;
    if ((mode->dmFields & DM_PAPERLENGTH) && mode->dmPaperLength > 0) h = mode->dmPaperLength;
    if (mode->dmFields & DM_ORIENTATION) {
      if (mode->dmOrientation != DMORIENT_PORTRAIT && mode->dmOrientation != DMORIENT_LANDSCAPE) return nullptr;
      landscape = mode->dmOrientation == DMORIENT_LANDSCAPE;
    }
    if ((mode->dmFields & DM_PRINTQUALITY) && mode->dmPrintQuality > 0) dpiX = dpiY = mode->dmPrintQuality;
    if ((mode->dmFields & DM_YRESOLUTION) && mode->dmYResolution > 0) dpiY = mode->dmYResolution;
    if (dpiX > 1200 || dpiY > 1200) return nullptr;
  }
  if (landscape) std::swap(w, h);
  auto dc = std::make_shared<DC>();
  dc->type = DCType::Printer;
  dc->infoOnly = infoOnly;
  dc->screenCompatible = false;
  InitDefaultState(dc->st);
  dc->dpiX = dpiX;
  dc->dpiY = dpiY;
  // Device pixels of a length in tenths of a millimetre.
  auto pixels = [](int tenths, int dpi) { return static_cast<int>((static_cast<long long>(tenths) * dpi + 127) / 254); };
  dc->paper = SIZE{pixels(w, dpiX), pixels(h, dpiY)};
  // Like a paper printer, this one prints nothing on the edges of the sheet:
  // the device surface (HORZRES x VERTRES) is the printable area inside them.
  dc->printableOffset = POINT{pixels(kUnprintableEdge, dpiX), pixels(kUnprintableEdge, dpiY)};
  dc->horzRes = static_cast<int>(dc->paper.cx - 2 * dc->printableOffset.x);
  dc->vertRes = static_cast<int>(dc->paper.cy - 2 * dc->printableOffset.y);
  dc->bitsPixel = 24;
  dc->job = std::make_unique<PrintJob>();
  return static_cast<HDC>(Register(dc));
}

void EndPrintJob(DC* dc, bool abort) { FinishDocument(dc, abort); }

}  // namespace gdi

using namespace gdi;

namespace {
DC* PrinterOf(HDC hdc) {
  DC* dc = gdi::GetDC(hdc);
  return dc && dc->type == DCType::Printer && !dc->infoOnly ? dc : nullptr;
}
}  // namespace

BOOL W32SetPrinterOutput(HDC hdc, LPCSTR path) {
  DC* dc = PrinterOf(hdc);
  if (!dc || !path || !*path) return FALSE;
  dc->job->outputPath = path;
  return TRUE;
}

// The output file is DOCINFO's lpszOutput, else the file named by
// W32SetPrinterOutput; without either there is nowhere to print and the call fails.
int StartDoc(HDC hdc, const DOCINFOA* doc) {
  DC* dc = PrinterOf(hdc);
  if (!dc || !doc || dc->job->inDocument) return SP_ERROR;
  PrintJob& job = *dc->job;
  std::string path = doc->lpszOutput && *doc->lpszOutput ? doc->lpszOutput : job.outputPath;
  if (path.empty()) path = DefaultOutputPath(doc->lpszDocName);
  NoteDocument(path, 0, true);
  if (path.empty()) return SP_ERROR;
  job.title = doc->lpszDocName ? doc->lpszDocName : "";
  job.documentPath = path;
  if (!PdfBegin(job)) return SP_ERROR;
  job.inDocument = true;
  static int jobs = 0;
  return ++jobs;
}

int StartPage(HDC hdc) {
  DC* dc = PrinterOf(hdc);
  if (!dc || !dc->job->inDocument || dc->job->inPage) return SP_ERROR;
  W32Surface* page = NewSurface(dc->horzRes, dc->vertRes);
  if (!page) return SP_ERROR;
  std::fill(page->storage.begin(), page->storage.end(), 0xFFFFFF);
  dc->job->page = page;
  dc->job->inPage = true;
  ++dc->clipGen;
  return 1;
}

int EndPage(HDC hdc) {
  DC* dc = PrinterOf(hdc);
  if (!dc || !dc->job->inPage) return SP_ERROR;
  PrintJob& job = *dc->job;
  bool ok = PdfWritePage(job, *job.page, dc->paper, dc->printableOffset, dc->dpiX, dc->dpiY);
  delete job.page;
  job.page = nullptr;
  job.inPage = false;
  ++dc->clipGen;
  if (!ok) {
    FinishDocument(dc, true);
    return SP_ERROR;
  }
  return 1;
}

int EndDoc(HDC hdc) {
  DC* dc = PrinterOf(hdc);
  if (!dc || !dc->job->inDocument) return SP_ERROR;
  PrintJob& job = *dc->job;
  if (job.inPage && EndPage(hdc) <= 0) return SP_ERROR;
  bool ok = PdfEnd(job);
  job.inDocument = false;
  NoteDocument(job.documentPath, ok ? 1 : 0, false);
  if (!ok) {
    std::remove(job.documentPath.c_str());
    return SP_ERROR;
  }
  return 1;
}

int AbortDoc(HDC hdc) {
  DC* dc = PrinterOf(hdc);
  if (!dc || !dc->job->inDocument) return SP_ERROR;
  FinishDocument(dc, true);
  return 1;
}

int W32LastPrintedDocument(LPSTR path, int size, DWORD* number) {
  LastDocument& last = Last();
  std::lock_guard<std::mutex> hold(last.lock);
  if (number) *number = last.number;
  if (path && size > 0) std::snprintf(path, static_cast<size_t>(size), "%s", last.path.c_str());
  return last.number == 0 ? -1 : last.outcome;
}

int SetAbortProc(HDC hdc, ABORTPROC) { return PrinterOf(hdc) ? 1 : SP_ERROR; }
