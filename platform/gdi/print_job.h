// The document a printer DC is printing: pages rendered into bitmaps at the
// printer's resolution, written as a PDF file at the end of the document.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "gdi_internal.h"

namespace gdi {

struct PrintJob {
  std::string outputPath;   // named by W32SetPrinterOutput
  std::string documentPath; // the file of the running document
  std::string title;
  bool inDocument = false;
  bool inPage = false;
  W32Surface* page = nullptr;  // the page being drawn
  std::FILE* file = nullptr;   // the PDF being written
  std::vector<long> offsets;   // byte offsets of the PDF objects written so far
  std::vector<int> pageObjects;
  int pageCount = 0;
  ~PrintJob();
};

}  // namespace gdi
