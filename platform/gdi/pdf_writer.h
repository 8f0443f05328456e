// A minimal PDF file writer: one page per image, each page an RGB image
// XObject compressed with Flate, scaled to the page. The image is the whole
// sheet: the printed area on white paper.
#pragma once

#include "print_job.h"

namespace gdi {

bool PdfBegin(PrintJob& job);
// `page` is the printable area, placed at `offset` on a sheet of `paper` pixels.
bool PdfWritePage(PrintJob& job, const W32Surface& page, SIZE paper, POINT offset, int dpiX, int dpiY);
bool PdfEnd(PrintJob& job);
void PdfAbort(PrintJob& job);

}  // namespace gdi
