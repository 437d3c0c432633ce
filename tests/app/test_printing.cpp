// Printing: the page on the printer's paper, at its true size where it fits and scaled down to fit
// where it does not (Letter, landscape, margins); the print preview shows that paper and that page,
// the same at every showing; the print dialog keeps the paper the preview showed; the printed file.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "app/printing.h"
#include "chart/qzdoc.h"
#include "render/page_output.h"

using namespace qz;
using namespace qz::app;

namespace {

constexpr int kDpi = 300;

double Pixels(double mm) {
    return mm / 25.4 * kDpi;
}

// A PDF printer at 300 dpi on `paper`, set up as the program sets its printer up.
void SetUp(QPrinter& printer, const QPageSize& paper,
           QPageLayout::Orientation orientation = QPageLayout::Portrait) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(kDpi);
    printer.setPageSize(paper);
    UseChartPaper(printer);
    printer.setPageOrientation(orientation);
}

// The bounding box of the pixels of `image` inside `within` for which `take` holds.
template <typename Take>
QRect BoxOf(const QImage& image, const QRect& within, Take take) {
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (take(image.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

class PrintingTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir files_;
    chart::CQZDoc doc_;

  private slots:
    void initTestCase() {
        QVERIFY(files_.isValid());
        doc_.NewDocumentAt(1700000000);
    }

    // Where the page lands, in millimetres from the paper's corner, and its scale. Qt keeps papers and
    // margins in whole points: A4 is 595 x 842 points, 209.90 x 297.04 mm, and A3 297.04 x 420.16 mm.
    void pageFitsThePaper_data() {
        QTest::addColumn<QPageSize>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("margin");  // the layout's own, every side, in points
        QTest::addColumn<QRectF>("expected");
        QTest::addColumn<double>("scale");
        const int portrait = QPageLayout::Portrait;
        QTest::newRow("the page's own size")
            << QPageSize(QSizeF(198, 297), QPageSize::Millimeter, QString(), QPageSize::ExactMatch)
            << portrait << 0.0 << QRectF(0, 0, 198, 297) << 1.0;
        QTest::newRow("A4: true size, centred across")
            << QPageSize(QPageSize::A4) << portrait << 0.0 << QRectF(5.95, 0.02, 198, 297) << 1.0;
        QTest::newRow("A3: true size, centred both ways")
            << QPageSize(QPageSize::A3) << portrait << 0.0 << QRectF(49.52, 61.58, 198, 297) << 1.0;
        QTest::newRow("Legal: true size")
            << QPageSize(QPageSize::Legal) << portrait << 0.0 << QRectF(8.95, 29.3, 198, 297) << 1.0;
        // 279.4 / 297: the page's height fills the sheet's, 186.27 mm wide in the middle of 215.9.
        QTest::newRow("Letter: scaled to its height") << QPageSize(QPageSize::Letter) << portrait << 0.0
                                                      << QRectF(14.817, 0, 186.267, 279.4) << 0.940741;
        // 209.90 / 297.
        QTest::newRow("A4 landscape: scaled to its height")
            << QPageSize(QPageSize::A4) << int(QPageLayout::Landscape) << 0.0
            << QRectF(78.55, 0, 139.93, 209.9) << 0.706745;
        // Margins of 14 points, 4.94 mm: 287.16 / 297 inside them.
        QTest::newRow("A4 with margins: scaled into them")
            << QPageSize(QPageSize::A4) << portrait << 14.0 << QRectF(9.23, 4.94, 191.44, 287.16) << 0.966871;
    }
    void pageFitsThePaper() {
        QFETCH(QPageSize, paper);
        QFETCH(int, orientation);
        QFETCH(double, margin);
        QFETCH(QRectF, expected);
        QFETCH(double, scale);
        QPrinter printer(QPrinter::HighResolution);
        SetUp(printer, paper, static_cast<QPageLayout::Orientation>(orientation));
        if (margin > 0) printer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Point);

        const render::PagePlacement placement = render::PlacePageOnPaper(printer.pageLayout(), kDpi);
        // The sheet's whole pixels move the scale by no more than a few in ten thousand.
        QVERIFY2(std::abs(placement.scale - scale) < 3e-4,
                 qPrintable(QString::number(placement.scale, 'f', 6)));
        const QRectF want(Pixels(expected.x()), Pixels(expected.y()), Pixels(expected.width()),
                          Pixels(expected.height()));
        const QRect r = PageRectOnPaper(printer);
        const auto close = [](double a, double b) { return std::abs(a - b) <= 1.5; };  // pixels
        QVERIFY2(
            close(r.x(), want.x()) && close(r.y(), want.y()) && close(r.width(), want.width()) &&
                close(r.height(), want.height()),
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
        // Never beyond the sheet.
        QVERIFY(QRectF(printer.pageLayout().fullRectPixels(kDpi))
                    .adjusted(-1, -1, 1, 1)
                    .contains(placement.rect));
    }

    // A printer that cannot print to the sheet's edge: the page keeps clear of its minimum margins.
    void pageKeepsClearOfThePrintersMinimumMargins() {
        const double least = 12.0;  // points, a sixth of an inch: 4.23 mm
        QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                           QMarginsF(least, least, least, least), QPageLayout::Point,
                           QMarginsF(least, least, least, least));
        layout.setMode(QPageLayout::FullPageMode);
        layout.setMargins(QMarginsF(0, 0, 0, 0));  // a full sheet asked for; the printer still cannot
        const render::PagePlacement p = render::PlacePageOnPaper(layout, kDpi);
        // 270.93 / 297 of the height inside the margins, centred across.
        QVERIFY2(std::abs(p.scale - 0.912233) < 3e-4, qPrintable(QString::number(p.scale, 'f', 6)));
        QVERIFY(std::abs(p.rect.top() - Pixels(4.233)) < 1.5);
        QVERIFY(std::abs(p.rect.left() - Pixels(17.64)) < 1.5);
        QVERIFY(std::abs(p.rect.bottom() - Pixels(279.4 - 4.233)) < 1.5);
    }

    // The preview shows the printer's paper with the page placed as it prints: on Letter the whole
    // page, scaled, from the sheet's top to its bottom (not the middle of a true-size page cut at both
    // ends), and the same picture at every showing.
    void previewShowsThePaperAndThePageThatPrint_data() {
        QTest::addColumn<QPageSize>("paper");
        QTest::newRow("Letter") << QPageSize(QPageSize::Letter);
        QTest::newRow("A4") << QPageSize(QPageSize::A4);
    }
    void previewShowsThePaperAndThePageThatPrint() {
        QFETCH(QPageSize, paper);
        QPrinter printer(QPrinter::HighResolution);
        SetUp(printer, paper);
        QPrintPreviewWidget preview(&printer);
        connect(&preview, &QPrintPreviewWidget::paintRequested, &preview,
                [this](QPrinter* p) { PrintChartPage(*p, doc_, 0); });
        preview.resize(700, 900);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.fitInView();
        preview.updatePreview();
        QCOMPARE(preview.pageCount(), 1);
        QApplication::processEvents();
        const QImage first = preview.grab().toImage();
        preview.updatePreview();
        QApplication::processEvents();
        QCOMPARE(preview.grab().toImage(), first);

        // The sheet: the white on the view's grey.
        const QRect sheet = BoxOf(first, first.rect(), [](QColor c) { return c == QColor(Qt::white); });
        QVERIFY(!sheet.isEmpty());
        const QSizeF mm = paper.size(QPageSize::Millimeter);
        QVERIFY2(std::abs(double(sheet.width()) / sheet.height() - mm.width() / mm.height()) < 0.01,
                 qPrintable(QStringLiteral("%1x%2").arg(sheet.width()).arg(sheet.height())));
        // What is drawn on it: the natal wheel's outer ring (26 units from the page's left and top
        // edges) to the lowest panels (2820 down) and the right ones (1970 across).
        const QRect drawn =
            BoxOf(first, sheet.adjusted(2, 2, -2, -2), [](QColor c) { return c != QColor(Qt::white); });
        const render::PagePlacement placement = render::PlacePageOnPaper(printer.pageLayout(), kDpi);
        const QRect full = printer.pageLayout().fullRectPixels(kDpi);
        const double perUnit = kDpi / 254.0 * placement.scale;
        const auto across = [&](double units) {
            return sheet.left() + (placement.rect.left() + units * perUnit) / full.width() * sheet.width();
        };
        const auto down = [&](double units) {
            return sheet.top() + (placement.rect.top() + units * perUnit) / full.height() * sheet.height();
        };
        const double tolerance = 0.01 * sheet.height();
        const QString got = QStringLiteral("drawn %1,%2 - %3,%4 on the sheet %5,%6 - %7,%8")
                                .arg(drawn.left())
                                .arg(drawn.top())
                                .arg(drawn.right())
                                .arg(drawn.bottom())
                                .arg(sheet.left())
                                .arg(sheet.top())
                                .arg(sheet.right())
                                .arg(sheet.bottom());
        QVERIFY2(std::abs(drawn.left() - across(26)) < tolerance, qPrintable(got));
        QVERIFY2(std::abs(drawn.right() - across(1970)) < tolerance, qPrintable(got));
        QVERIFY2(std::abs(drawn.top() - down(26)) < tolerance, qPrintable(got));
        QVERIFY2(std::abs(drawn.bottom() - down(2820)) < tolerance, qPrintable(got));
    }

    // The print dialog offers the printer's papers: the paper of the program's printer is one of them,
    // so the dialog keeps it and the sheet that prints is the one the preview showed.
    void printDialogKeepsThePaperThePreviewShowed_data() {
        QTest::addColumn<QPageSize>("paper");
        QTest::newRow("Letter") << QPageSize(QPageSize::Letter);
        QTest::newRow("A4") << QPageSize(QPageSize::A4);
    }
    void printDialogKeepsThePaperThePreviewShowed() {
        QFETCH(QPageSize, paper);
        QPrinter printer(QPrinter::HighResolution);
        SetUp(printer, paper);
        const QRect before = PageRectOnPaper(printer);
        QPrintDialog dialog(&printer);
        QTimer::singleShot(50, &dialog, &QDialog::accept);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(printer.pageLayout().pageSize().id(), paper.id());
        QVERIFY(printer.fullPage());
        QCOMPARE(PageRectOnPaper(printer), before);
    }

    void printingWritesOnePageOnThePrintersPaper() {
        const QString path = files_.filePath(QStringLiteral("printed.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        SetUp(printer, QPageSize(QPageSize::Letter));
        printer.setOutputFileName(path);
        PrintChartPage(printer, doc_, 3);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY(pdf.contains("/Count 1"));
        // Letter is 612 x 792 points.
        const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 612(\\.0+)? 792(\\.0+)?\\]"));
        QVERIFY2(box.match(QString::fromLatin1(pdf)).hasMatch(),
                 pdf.mid(pdf.indexOf("/MediaBox"), 40).constData());
    }
};

QTEST_MAIN(PrintingTest)
#include "test_printing.moc"
