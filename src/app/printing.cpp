// Printing and page export.
#include "app/printing.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <cmath>

#include "app/chart_document.h"
#include "app/qz_view.h"
#include "render/page_output.h"

namespace qz::app {

namespace {

// Sends one chart page to a printer, a preview or a file and leaves the drawing to the render
// functions. The print dialog and the preview both end in PrintView, which takes the record and
// display mode from the view when it runs, so they draw the same page. Export is in two steps:
// AskExportPath gets a path from the user, and ExportPage picks the format from its suffix and
// returns the outcome as a FileResult.
constexpr double kExportDpi = 300.0;

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

QRect PageRectOnPaper(const QPrinter& printer) {
    const QRectF r = render::PlacePageOnPaper(printer.pageLayout(), printer.resolution()).rect;
    return QRect(Round(r.x()), Round(r.y()), Round(r.width()), Round(r.height()));
}

void UseChartPaper(QPrinter& printer) {
    printer.setFullPage(true);
    QPageLayout layout = printer.pageLayout();
    // Full-page mode has to be set before the margins: in standard mode QPageLayout refuses
    // margins below the printer's minimum, and the zeros would be ignored.
    layout.setMode(QPageLayout::FullPageMode);
    layout.setOrientation(QPageLayout::Portrait);
    layout.setMargins(QMarginsF(0, 0, 0, 0));
    // pageLayout() returned a copy, so the changes reach the printer only here.
    printer.setPageLayout(layout);
}

void PrintChartPage(QPrinter& printer, const chart::CQZDoc& doc, int mode) {
    render::PrintPage(printer, doc, mode);
}

void PrintView(QPrinter& printer, CQZView& view) {
    // The name has to be set before painting starts the job, which is listed under it.
    printer.setDocName(view.Document().Title());
    PrintChartPage(printer, view.Document().Record(), view.m_nDisplayMode);
}

void PrintWithDialog(QPrinter& printer, CQZView& view, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    // The job is one page, so a page range or a selection would have nothing to choose from.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintView(printer, view);
}

void ShowPrintPreview(QPrinter& printer, CQZView& view, QWidget* parent) {
    QPrintPreviewDialog preview(&printer, parent);
    preview.resize(800, 900);
    // The preview may ask for the page more than once, and each request draws it anew. The view is
    // captured by reference, which holds because exec() returns before this function ends.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&view](QPrinter* p) { PrintView(*p, view); });
    preview.exec();
}

void ShowPrintSetup(QPrinter& printer, QWidget* parent) {
    QPageSetupDialog dialog(&printer, parent);
    dialog.exec();
}

chart::FileResult ExportPage(const chart::CQZDoc& doc, int mode, const QString& path) {
    // Lower case lets "Chart.PNG" pass as png. Only the part after the last dot counts, so
    // "a.svg.pdf" becomes a PDF.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const std::string file = path.toStdString();
    if (suffix == QLatin1String("png")) return render::SavePagePng(doc, mode, file, kExportDpi);
    if (suffix == QLatin1String("svg")) return render::SavePageSvg(doc, mode, file);
    if (suffix == QLatin1String("pdf")) {
        const int modes[] = {mode};
        return render::SavePagesPdf(doc, modes, file);
    }
    // A name without a suffix ends here too, and no file is written.
    return {false, file + ": the name must end in .png, .pdf or .svg"};
}

QString AskExportPath(CQZView& view, QWidget* parent) {
    const QString png = QObject::tr("PNG Image (*.png)");
    const QString pdf = QObject::tr("PDF Document (*.pdf)");
    const QString svg = QObject::tr("SVG Drawing (*.svg)");
    QFileDialog dialog(parent, QObject::tr("Export Page"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({png, pdf, svg});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // Only the last extension is dropped: the title "chart.v2.qz" in display mode 3 suggests
    // "chart.v2-page3.png".
    const QString base = QFileInfo(view.Document().Title()).completeBaseName();
    dialog.selectFile(QStringLiteral("%1-page%2.png").arg(base).arg(view.m_nDisplayMode));
    // The default suffix is added to a name typed without one, so it has to follow the chosen
    // filter; otherwise "chart" under the PDF filter would be saved as a PNG.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(filter == pdf   ? QStringLiteral("pdf")
                                : filter == svg ? QStringLiteral("svg")
                                                : QStringLiteral("png"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace qz::app
