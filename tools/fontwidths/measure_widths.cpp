// Prints the advance widths of the 224 printable bytes of code page 1251 (0x20..0xFF) in the page
// font, Arial's metric twin Liberation Sans, in font units of 1/2048 em: the table of
// src/drawing/text_metrics.cpp. Build and run by hand when the table is to be made again:
//   g++ -std=c++20 -fPIC measure_widths.cpp -I../../src ../../src/chart/cp1251.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/measure_widths
//   QT_QPA_PLATFORM=offscreen /tmp/measure_widths
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>
#include <cstdio>

#include "chart/cp1251.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(2048);  // one pixel per font unit
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    std::fprintf(stderr, "measured face: %s\n", qPrintable(QFontInfo(font).family()));
    const QFontMetricsF metrics(font);
    std::printf("// ascent %.0f, descent %.0f\n", metrics.ascent(), metrics.descent());
    for (int row = 0x20; row < 0x100; row += 8) {
        std::printf("   ");
        for (int b = row; b < row + 8; ++b) {
            const char32_t cp = qz::chart::Cp1251ToCodePoint(static_cast<unsigned char>(b));
            const double w = cp == 0xFFFD ? 0.0 : metrics.horizontalAdvance(QString::fromUcs4(&cp, 1));
            std::printf(" %4ld,", std::lround(w));
        }
        std::printf("  // 0x%02X\n", row);
    }
    return 0;
}
