// Printing and page export.
#include "app/printing.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <cmath>

#include "app/chart_document.h"
#include "app/qz_view.h"
#include "drawing/canvas.h"
#include "render/page_output.h"

namespace qz::app {

namespace {

constexpr double kUnitsPerInch = 254.0;
constexpr double kExportDpi = 300.0;

QPageSize ChartPageSize() {
    return QPageSize(QSizeF(drawing::kPageWidth / 10.0, drawing::kPageHeight / 10.0), QPageSize::Millimeter,
                     QStringLiteral("QZ page 198 x 297 mm"), QPageSize::ExactMatch);
}

}  // namespace

QRect PageRectOnPaper(const QPrinter& printer) {
    const int dpi = printer.resolution();
    const QRect paper = printer.pageLayout().fullRectPixels(dpi);
    const int w = static_cast<int>(std::lround(drawing::kPageWidth * dpi / kUnitsPerInch));
    const int h = static_cast<int>(std::lround(drawing::kPageHeight * dpi / kUnitsPerInch));
    // A paper within a point of the page (PDF page boxes are whole points) takes the page as it is.
    const int slack = static_cast<int>(std::ceil(dpi / 72.0));
    int x = 0;
    int y = 0;
    if (std::abs(paper.width() - w) > slack || std::abs(paper.height() - h) > slack) {
        x = (paper.width() - w) / 2;
        y = (paper.height() - h) / 2;
    }
    return QRect(x, y, w, h);
}

void UseChartPaper(QPrinter& printer) {
    printer.setFullPage(true);
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(QPageLayout::Portrait);
    layout.setMargins(QMarginsF(0, 0, 0, 0));
    layout.setPageSize(ChartPageSize());
    printer.setPageLayout(layout);  // refused by a printer without that paper, which keeps its own
}

void PrintChartPage(QPrinter& printer, const chart::CQZDoc& doc, int mode) {
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) return;  // a printer that cannot start leaves the page unprinted
    const QRect target = PageRectOnPaper(printer);
    // The page renderer sets its own world transform; the offset goes into the view transformation.
    const QRect device(0, 0, painter.device()->width(), painter.device()->height());
    painter.setViewport(device.translated(target.topLeft()));
    painter.setWindow(device);
    render::PaintPage(painter, doc, mode, printer.resolution() / kUnitsPerInch);
    painter.end();
}

void PrintView(QPrinter& printer, CQZView& view) {
    printer.setDocName(view.Document().Title());
    PrintChartPage(printer, view.Document().Record(), view.m_nDisplayMode);
}

void PrintWithDialog(QPrinter& printer, CQZView& view, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintView(printer, view);
}

void ShowPrintPreview(QPrinter& printer, CQZView& view, QWidget* parent) {
    QPrintPreviewDialog preview(&printer, parent);
    preview.resize(800, 900);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&view](QPrinter* p) { PrintView(*p, view); });
    preview.exec();
}

void ShowPrintSetup(QPrinter& printer, QWidget* parent) {
    QPageSetupDialog dialog(&printer, parent);
    dialog.exec();
}

chart::FileResult ExportPage(const chart::CQZDoc& doc, int mode, const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const std::string file = path.toStdString();
    if (suffix == QLatin1String("png")) return render::SavePagePng(doc, mode, file, kExportDpi);
    if (suffix == QLatin1String("svg")) return render::SavePageSvg(doc, mode, file);
    if (suffix == QLatin1String("pdf")) {
        const int modes[] = {mode};
        return render::SavePagesPdf(doc, modes, file);
    }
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
    const QString base = QFileInfo(view.Document().Title()).completeBaseName();
    dialog.selectFile(QStringLiteral("%1-page%2.png").arg(base).arg(view.m_nDisplayMode));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(filter == pdf   ? QStringLiteral("pdf")
                                : filter == svg ? QStringLiteral("svg")
                                                : QStringLiteral("png"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace qz::app
