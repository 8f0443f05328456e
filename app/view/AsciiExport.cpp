// The ASCII export of traces: the chosen live and reference traces as a
// tab-separated text file with a commented head (one table in spectrum
// mode, a block with magnitude and phase per trace in transfer mode).
#include "KaView.h"
#include "ViewState.h"

#include <KaAppServices.h>
#include <RefFileDialogs.h>
#include <band_table.h>
#include <ka_trace.h>
#include <ref_input.h>
#include <ref_pages_common.h>
#include <ref_previews.h>
#include <ref_saving.h>
#include <text_export_head.h>
#include <weighting_curve.h>
#include <win32/crt.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
// Writes chosen traces to a text file that a spreadsheet can read. OnUpdateSaveAscii decides
// whether the command is enabled. OnSaveAscii collects the choice and the path in a dialog, opens
// the file and hands it to WriteSpectrumTable or, trace by trace, to WriteTransferBlock. Both
// writers take the head texts from FactsOf and the points straight from the trace arrays of the
// application. The busy flag is set before the dialog opens and must be cleared on each way out of
// OnSaveAscii.
KaAppServices* App() { return KaApp(); }

// Marks a point without a value. It is compared for exact equality, and a marked point is written
// as *** instead of a number.
constexpr double kNoData = 100000.0;

// The reference input behind display trace t (2..6), null for live traces.
CRefInput* ReferenceOf(KaAppServices& app, int t) { return t >= 2 && t <= 6 ? app.RefInput(t - 2) : nullptr; }

// What one chosen trace contributes: rate, FFT size and the head texts.
struct TraceFacts {
  unsigned long rate = 0;
  // 0xFFFF is not a size but stands for fixed points per octave, shown as FPPO in transfer blocks.
  unsigned fft = 0;
  int window = 0;
  std::string comment, weighting;
  bool reference = false;
  // Filled for references alone; it stays 0 for a live trace, which has no stored header.
  uint16_t bandBins = 0;
};

// A reference answers from its own header, so its columns describe the stored data even when the
// program now runs at another rate. A live trace answers from the current settings.
TraceFacts FactsOf(KaAppServices& app, int t) {
  TraceFacts f;
  if (CRefInput* input = ReferenceOf(app, t)) {
    RefHeader h;
    input->GetHeader(&h);
    f.reference = true;
    f.rate = h.sampleRate;
    f.fft = h.fftSize;
    f.window = h.windowType;
    f.comment = FixedFieldText(h.comment, sizeof h.comment);
    f.weighting = FixedFieldText(input->GetWeightingName(), sizeof input->weightingName);
    f.bandBins = h.bandBins;
    return f;
  }
  f.rate = static_cast<unsigned long>(app.m_samplerate0);
  f.fft = static_cast<unsigned>(app.m_fftsize0);
  f.window = app.GetWindowType();
  // The text stays "None" when no weighting curve is set; otherwise GetName replaces it.
  f.weighting = "None";
  if (WeightingCurve* curve = *app.GetWeightingCurvePtr()) curve->GetName(f.weighting);
  return f;
}

// The spacing of the FFT bins in Hz: 48000 / 4096 is 11.71875, written as 11.7. An FFT size of 0
// gives 0.0 instead of a division by zero.
double Resolution(const TraceFacts& f) { return f.fft ? static_cast<double>(f.rate) / f.fft : 0.0; }

// Needs at least one choice among traces 0 to 6, because the first chosen trace supplies the
// frequency column. OnSaveAscii checks this before it opens the file.
void WriteSpectrumTable(KaAppServices& app, FILE* file, const int (&chosen)[8]) {
  std::vector<int> traces;
  for (int t = 0; t <= 6; ++t)
    if (chosen[t]) traces.push_back(t);
  for (int t : traces) {
    if (t < 2) {
      std::fprintf(file, "; 2-Channel Trace %d - \"%s\"\n", t, t == 0 ? app.m_tr0Label : app.m_tr1Label);
    } else {
      const TraceFacts f = FactsOf(app, t);
      // The letter follows from the trace number: trace 2 is A, trace 4 is 'A' + 2, so C.
      std::fprintf(file, "; Reference Trace %c - \"%s\"\n", 'A' + (t - 2),
                   f.comment.empty() ? "No Comment" : f.comment.c_str());
    }
  }
  // Writes one head line: the label, then a tab-led cell per chosen trace in the same order as the
  // data columns, so that the head lines up with the table. The labels begin with ";\n", which
  // puts an empty comment line before each entry.
  auto row = [&](const char* label, auto field) {
    std::fputs(label, file);
    for (int t : traces) field(FactsOf(app, t), app.m_pTraces[t]);
    std::fputs("\n", file);
  };
  row(";\n; Sample Rate:           ", [&](const TraceFacts& f, CKaTrace*) { std::fprintf(file, "\t%lu", f.rate); });
  row(";\n; FFT:                   ",
      [&](const TraceFacts& f, CKaTrace*) { std::fprintf(file, "\t%hu", static_cast<unsigned short>(f.fft)); });
  row(";\n; Frequency Resolution:  ",
      [&](const TraceFacts& f, CKaTrace*) { std::fprintf(file, "\t%.1f", Resolution(f)); });
  row(";\n; Y +/-:                 ",
      [&](const TraceFacts&, CKaTrace* t) { std::fprintf(file, "\t%.1f", t ? static_cast<double>(t->offset) : 0.0); });
  row(";\n; Weighting:             ",
      [&](const TraceFacts& f, CKaTrace*) { std::fprintf(file, "\t%s", f.weighting.c_str()); });
  std::fputs(";\n;\n; Frequency (Hz)", file);
  for (int t : traces)
    if (t < 2)
      std::fprintf(file, "\t%s (dB)", t == 0 ? app.m_tr0Label : app.m_tr1Label);
    else
      std::fprintf(file, "\tRef %c (dB)", 'A' + (t - 2));
  std::fputs("\n", file);
  // The rows end with the shortest chosen trace: no trace is read past its points.
  CKaTrace* first = app.m_pTraces[traces.front()];
  // The frequencies come from the first chosen trace, and the other columns are read at the same
  // index. Without them the file ends after the column titles.
  if (!first || !first->x) return;
  int rows = first->numPoints;
  // With 2049, 2049 and 1025 points the table has 1025 rows. A missing trace counts as 0 points
  // and leaves the table without rows.
  for (int t : traces) rows = std::min(rows, app.m_pTraces[t] ? static_cast<int>(app.m_pTraces[t]->numPoints) : 0);
  for (int i = 0; i < rows; ++i) {
    std::fprintf(file, "%.1f", first->x[i]);
    for (int t : traces) {
      CKaTrace* trace = app.m_pTraces[t];
      // The size of y is tested as well as the row count, because the row limit comes from
      // numPoints and y may hold fewer values. Such a cell becomes *** and the columns stay
      // aligned.
      const bool value = trace && !trace->y.empty() && static_cast<size_t>(i) < trace->y.size() && trace->y[i] != kNoData;
      if (value)
        std::fprintf(file, "\t%.2f", trace->y[i]);
      else
        std::fputs("\t***", file);
    }
    std::fputs("\n", file);
  }
}

// Writes the head of one trace and then its rows. The head is complete before the data is tested,
// so a trace without points or phase still leaves its head in the file.
void WriteTransferBlock(KaAppServices& app, FILE* file, int t) {
  CKaTrace* trace = app.m_pTraces[t];
  const TraceFacts f = FactsOf(app, t);
  char fft[16], resolution[32];
  if (f.fft == 0xFFFF) {
    std::snprintf(fft, sizeof fft, "FPPO");
    // A reference with 161 bands is labelled 16 points per octave; other cases, live traces
    // included, are labelled 24.
    std::snprintf(resolution, sizeof resolution, f.reference && f.bandBins == 161 ? "16 points per octave"
                                                                                    : "24 points per octave");
  } else {
    std::snprintf(fft, sizeof fft, "%hu", static_cast<unsigned short>(f.fft));
    std::snprintf(resolution, sizeof resolution, "%.1f", Resolution(f));
  }
  // Trace 0 gives "Not Smoothed" and trace 1 "Smoothed"; trace 7 names the length of its time
  // window.
  char title[96];
  if (t >= 2 && t <= 6)
    std::snprintf(title, sizeof title, "Reference Trace %c", 'A' + (t - 2));
  else if (t == 7)
    std::snprintf(title, sizeof title, "Transfer Function Trace, Time Windowed (%.1f ms)", app.m_timeWindow);
  else
    std::snprintf(title, sizeof title, "Transfer Function Trace, %sSmoothed", t == 0 ? "Not " : "");
  std::fprintf(file, ";\n;\n; --------------- %s ---------------\n;\n", title);
  std::fprintf(file, "; Comment: \"%s\"\n", f.reference && !f.comment.empty() ? f.comment.c_str() : "No Comment");
  std::fprintf(file, "; Sample Rate: %lu\n; FFT: %s\n; Frequency Resolution: %s\n", f.rate, fft, resolution);
  std::fprintf(file, "; Data Window: %s\n", WindowTypeName(f.window));
  std::fprintf(file, "; Y +/-: %.1f\n", trace ? static_cast<double>(trace->offset) : 0.0);
  // Four values name a kind of averaging instead of a count. Other values are plain counts, so 16
  // is written as "16 average(s)".
  switch (app.m_averageT) {
    case 256: std::fputs("; Infinite average\n", file); break;
    case 512: std::fputs("; Fast average\n", file); break;
    case 1024: std::fputs("; Slow average\n", file); break;
    case 2048: std::fprintf(file, "; Exp average, %.2f half life\n", static_cast<double>(app.m_expFactorT)); break;
    default: std::fprintf(file, "; %d average(s)\n", app.m_averageT);
  }
  std::fputs(";\n;\n; Frequency (Hz)\tMagnitude (dB)\tPhase (degrees)\n", file);
  if (!trace || !trace->x || trace->y.empty() || !trace->input) return;
  // Group delay takes precedence when both flags are set; wrapped phase is what remains when
  // neither is.
  const int kind = app.m_bGroupDelay ? CKaInput::kPhaseGroupDelay
                   : app.m_bUnwrap   ? CKaInput::kPhaseUnwrapped
                                     : CKaInput::kPhaseWrapped;
  const double* phase = trace->input->GetPhase(kind, 1);
  if (!phase) return;
  const int bins = trace->input->GetNumBins();
  const int rows = std::min<int>(trace->numPoints, static_cast<int>(trace->y.size()));
  for (int i = 0; i < rows; ++i) {
    // The phase array is read within the bin count of the input. A point beyond it takes the
    // no-data marker instead of reading past the end.
    const double m = trace->y[i], p = i < bins ? phase[i] : kNoData;
    // One missing value blanks both columns, so a row holds a complete pair or two ***.
    if (m == kNoData || p == kNoData)
      std::fprintf(file, "%.1f\t***\t***\n", trace->x[i]);
    else
      std::fprintf(file, "%.1f\t%.2f\t%.2f\n", trace->x[i], m, p);
  }
}

// A reference can be exported when it is shown with data and its rate and
// FFT size match what the live input uses now (or its points match the bands).
bool ExportableReference(KaAppServices& app, int g) {
  CKaTrace* trace = app.m_pTraces[2 + g];
  CRefInput* input = app.RefInput(g);
  if (!trace || !trace->flags || !input || !input->IsValid()) return false;
  RefHeader h;
  input->GetHeader(&h);
  const bool transfer = app.IsTransferMode() != 0;
  // In spectrum mode a trace whose points coincide with its band table passes whatever its rate
  // and FFT size.
  const bool bandsMatch = !transfer && trace->band && trace->band->count == trace->numPoints;
  const bool rateOk = static_cast<long>(h.sampleRate) == app.m_samplerate0 || bandsMatch;
  // In transfer mode it is enough that both sides use fixed points per octave or neither does: a
  // 4096-point reference passes beside a live size of 8192. Each transfer block has its own
  // frequency column, so the lengths may differ.
  const bool fftOk = h.fftSize == app.m_fftsize0 || (transfer && (h.fftSize == 0xFFFF) == (app.IsTransferFppo() != 0)) ||
                     bandsMatch;
  return rateOk && fftOk;
}
}  // namespace

// Cancelling, an empty choice and a file that cannot be opened each end the command early, with
// the busy flag cleared.
void CKaView::OnSaveAscii() {
  KaAppServices* app = App();
  app->m_bBusy = 1;
  AsciiTraceOffer offer;
  offer.transfer = app->IsTransferMode() != 0;
  offer.running = app->m_bRunning != 0;
  offer.timeWindowing = app->m_bTimeWindowing != 0;
  for (int g = 0; g < 5; ++g) offer.refUsable[g] = ExportableReference(*app, g);
  CSaveASCIIDlg dialog(offer, "txt", "*.txt", kRefFileDialogFlags, kTextFileFilter, this);
  UseRefDialogTemplate(dialog, "REFFILESAVE", app->m_saveDir);
  if (dialog.DoModal() != IDOK) {
    app->m_bBusy = 0;
    return;
  }
  int chosen[8];
  bool any = false;
  for (int t = 0; t < 8; ++t) {
    chosen[t] = dialog.m_traces[t];
    // Trace 7 counts in transfer mode only. The spectrum table stops at trace 6, so a lone choice
    // of 7 would leave it with an empty list and no first trace.
    any = any || (chosen[t] && (offer.transfer || t < 7));
  }
  if (!any) {
    app->AppMessageBox("No traces were chosen for saving.", MB_OK);
    app->m_bBusy = 0;
    return;
  }
  const CString path = dialog.GetPathName();
  // Mode "w" empties an existing file, so it is opened after the choice has been checked.
  FILE* file = w32_fopen(path, "w");
  if (!file) {
    app->AppMessageBox("Error opening file.", MB_OK);
    app->m_bBusy = 0;
    return;
  }
  app->LastTextFile() = path;
  std::fprintf(file, "; %s Trace Output\n", "VEL Quentro");
  std::fputs(CreatedOnLine(CTime::GetCurrentTime()).c_str(), file);
  std::fprintf(file, "; Comment: %s\n;\n", static_cast<const char*>(dialog.m_comment));
  if (offer.transfer) {
    for (int t = 0; t < 8; ++t)
      if (chosen[t]) WriteTransferBlock(*app, file, t);
  } else {
    WriteSpectrumTable(*app, file, chosen);
  }
  std::fclose(file);
  // The next export dialog is set up with this folder.
  StoreFolderOf(static_cast<const char*>(path), app->m_saveDir, sizeof app->m_saveDir);
  app->m_bBusy = 0;
}

// This test is looser than ExportableReference: it asks for a shown, valid reference and ignores
// rate and FFT size. The command can therefore be enabled while the dialog has no usable reference
// to offer.
void CKaView::OnUpdateSaveAscii(CCmdUI* ui) {
  KaAppServices* app = App();
  bool reference = false;
  for (int g = 0; g < 5 && !reference; ++g) {
    CKaTrace* trace = app->m_pTraces[2 + g];
    CRefInput* input = app->RefInput(g);
    reference = trace && trace->flags && input && input->IsValid();
  }
  ui->Enable((app->m_bRunning || reference) && !app->ShowsOnlyHistory() && !app->IsImpulseSelected());
}
