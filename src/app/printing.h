// Printing the page of a view: one page of 198 x 297 mm laid out as on the screen, with the printer
// dialog, without it, in a print preview; the printer setup; the page exported to PNG, PDF or SVG.
#pragma once

#include <QRect>
#include <QString>

#include "chart/chartfile.h"
#include "chart/qzdoc.h"

class QPrinter;
class QWidget;

namespace qz::app {

class CQZView;

// Where the page lands on the printer's paper, in device pixels: the page at its true size, at the
// paper's top-left corner when the paper is the page's size, otherwise centred on the paper, unscaled.
QRect PageRectOnPaper(const QPrinter& printer);

// Asks the printer for paper of the page's size, 198 x 297 mm, without margins. The application's
// printer starts so; Print Setup may choose other paper afterwards.
void UseChartPaper(QPrinter& printer);

// Prints the page of display mode `mode` on `printer` as one job of one page.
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
