// The toolbar icons by command. The pictures are SVG files drawn on a 32 x 30 grid (twice the 16 x 15
// button, lines on whole pixels at both sizes); Qt's SVG icon engine renders them at each size asked.
#include "app/icons.h"

#include <QString>

#include "app/commands.h"

namespace qz::app {

namespace {

struct IconFile {
    int id;
    const char* name;  // :/qz/toolbar/<name>.svg
};

constexpr IconFile kIconFiles[] = {
    {kIdFileNew, "file-new"},
    {kIdFileOpen, "file-open"},
    {kIdFileSave, "file-save"},
    {kIdPrint, "print"},
    {kIdChartCircle, "chart-circle"},
    {kIdChartSquare, "chart-square"},
    {kIdVargas, "vargas"},
    {kIdEditChart, "edit-chart"},
    {kIdEditTransit, "edit-transit"},
    {kIdCurrentTransit, "current-transit"},
    {kIdChartToBuffer, "chart-to-buffer"},
    {kIdTransitFromBuffer, "transit-from-buffer"},
    {kIdContextHelp, "context-help"},
    {kIdAbout, "about"},
    {kIdStepBack, "step-back"},
    {kIdStepForward, "step-forward"},
    {kIdPlayPause, "play"},
    {kIdTransitNow, "now"},
    {kIdFindEvent, "find-event"},
};

}  // namespace

QIcon CommandIcon(int id) {
    for (const IconFile& file : kIconFiles) {
        if (file.id == id) return QIcon(QStringLiteral(":/qz/toolbar/%1.svg").arg(QLatin1String(file.name)));
    }
    return QIcon();
}

}  // namespace qz::app
