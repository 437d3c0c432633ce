// Printing the page of a view: one page of 198 x 297 mm laid out as on the screen (scaled down on paper
// too small for it), with the printer dialog, without it, in a print preview; the printer setup; the
// page exported to PNG, PDF or SVG.
#pragma once

#include <QRect>
#include <QString>

#include "chart/chartfile.h"
#include "chart/qzdoc.h"

class QPrinter;
class QWidget;

namespace qz::app {

class CQZView;

// Where the page lands on the printer's paper, in device pixels from the paper's top-left corner: at
// its true size when it fits the paper's printable area (at the corner of paper of the page's own size,
// otherwise centred), else scaled down to fit, keeping its proportions, and centred
// (render::PlacePageOnPaper).
QRect PageRectOnPaper(const QPrinter& printer);

// Sets the printer up for chart pages: portrait, the whole sheet, no margins but the printer's own;
// the paper stays the printer's. (Paper of the page's own size would be lost at the first print
// dialog, which offers only the printer's papers, and the preview shown before it would not be what
// prints.) The application's printer starts so; Print Setup may choose other paper afterwards.
void UseChartPaper(QPrinter& printer);

// Prints the page of display mode `mode` on `printer` as one job of one page, on the printer as it is
// set up (it changes none of its settings, so a preview and the print agree).
void PrintChartPage(QPrinter& printer, const chart::CQZDoc& doc, int mode);

// The view's page on the printer as it is set up.
void PrintView(QPrinter& printer, CQZView& view);
// The printer dialog, then the page.
void PrintWithDialog(QPrinter& printer, CQZView& view, QWidget* parent);
void ShowPrintPreview(QPrinter& printer, CQZView& view, QWidget* parent);
void ShowPrintSetup(QPrinter& printer, QWidget* parent);

// Writes the page to `path`; the file's suffix chooses PNG (300 dpi), PDF or SVG.
chart::FileResult ExportPage(const chart::CQZDoc& doc, int mode, const QString& path);
// The save dialog of "Export Page...": the chosen path (with its suffix), or empty.
QString AskExportPath(CQZView& view, QWidget* parent);

}  // namespace qz::app
