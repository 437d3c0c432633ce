// The command table and the menu and toolbar layouts built from it.
#include "app/commands.h"

#include <QCoreApplication>
#include <algorithm>

#include "app/main_frame.h"

namespace qz::app {

namespace {

using F = CMainFrame;
constexpr auto kAlways = CommandScope::Always;
constexpr auto kDoc = CommandScope::Document;

// id, menu text (document menu), menu text without a document (when different), keys, status, scope,
// handler
const Command kCommands[] = {
    {kIdFileNew, QT_TRANSLATE_NOOP("Commands", "&New Chart\tCtrl+N"),
     QT_TRANSLATE_NOOP("Commands", "&New\tCtrl+N"), "Ctrl+N",
     QT_TRANSLATE_NOOP("Commands", "Create a new document\nNew"), kAlways, &F::OnFileNew},
    {kIdFileOpen, QT_TRANSLATE_NOOP("Commands", "&Open...\tCtrl+O"), nullptr, "Ctrl+O",
     QT_TRANSLATE_NOOP("Commands", "Open an existing document\nOpen"), kAlways, &F::OnFileOpen},
    {kIdFileClose, QT_TRANSLATE_NOOP("Commands", "&Close"), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Close the active document\nClose"), kDoc, &F::OnFileClose},
    {kIdFileSave, QT_TRANSLATE_NOOP("Commands", "&Save\tCtrl+S"), nullptr, "Ctrl+S",
     QT_TRANSLATE_NOOP("Commands", "Save the active document\nSave"), kDoc, &F::OnFileSave},
    {kIdFileSaveAs, QT_TRANSLATE_NOOP("Commands", "Save &As...\tCtrl+Shift+S"), nullptr, "Ctrl+Shift+S",
     QT_TRANSLATE_NOOP("Commands", "Save the active document with a new name\nSave As"), kDoc,
     &F::OnFileSaveAs},
    {kIdUndo, QT_TRANSLATE_NOOP("Commands", "&Undo\tCtrl+Z"), nullptr, "Ctrl+Z",
     QT_TRANSLATE_NOOP("Commands", "Undo the last change of the chart\nUndo"), kDoc, &F::OnUndo},
    {kIdRedo, QT_TRANSLATE_NOOP("Commands", "&Redo\tCtrl+Shift+Z"), nullptr, "Ctrl+Shift+Z; Ctrl+Y",
     QT_TRANSLATE_NOOP("Commands", "Redo the change undone last\nRedo"), kDoc, &F::OnRedo},
    {kIdEditChart, QT_TRANSLATE_NOOP("Commands", "&Edit Chart...\tCtrl+E"), nullptr, "Ctrl+E",
     QT_TRANSLATE_NOOP("Commands", "Edit the active Chart\nEdit Chart"), kDoc, &F::OnEditChart},
    {kIdEditTransit, QT_TRANSLATE_NOOP("Commands", "Edit &Transit...\tCtrl+T"), nullptr, "Ctrl+T",
     QT_TRANSLATE_NOOP("Commands", "Edit the active chart transit\nEdit Transit"), kDoc, &F::OnEditTransit},
    {kIdCurrentTransit, QT_TRANSLATE_NOOP("Commands", "Current Transit"), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Generate current transit for the active chart\nCurrent Transit"), kDoc,
     &F::OnCurrentTransit},
    {kIdTransitFromBuffer, QT_TRANSLATE_NOOP("Commands", "Transit from &Bufer"), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Generate transit from the Bufer Data\nTransit from Bufer"), kDoc,
     &F::OnTransitFromBuffer},
    {kIdChartToBuffer, QT_TRANSLATE_NOOP("Commands", "Chart to B&ufer"), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Copy Charat Data to Bufer\nChart to Bufer"), kDoc, &F::OnChartToBuffer},
    {kIdPrint, QT_TRANSLATE_NOOP("Commands", "&Print...\tCtrl+P"), nullptr, "Ctrl+P",
     QT_TRANSLATE_NOOP("Commands", "Print the active document\nPrint"), kDoc, &F::OnPrint},
    {kIdPrintDirect, "", nullptr, "", "", kDoc, &F::OnPrintDirect},
    {kIdPrintPreview, QT_TRANSLATE_NOOP("Commands", "Print Pre&view"), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Display full pages\nPrint Preview"), kDoc, &F::OnPrintPreview},
    {kIdPrintSetup, QT_TRANSLATE_NOOP("Commands", "P&rint Setup..."), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Change the printer and printing options\nPrint Setup"), kAlways,
     &F::OnPrintSetup},
    {kIdExportPage, QT_TRANSLATE_NOOP("Commands", "Export Pa&ge..."), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Save the page shown as a PNG, PDF or SVG file\nExport Page"), kDoc,
     &F::OnExportPage},
    {kIdRecentFile, QT_TRANSLATE_NOOP("Commands", "Recent File"), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Open this document"), kAlways, nullptr},
    {kIdExit, QT_TRANSLATE_NOOP("Commands", "E&xit\tCtrl+Q"), nullptr, "Ctrl+Q",
     QT_TRANSLATE_NOOP("Commands", "Quit the application; prompts to save documents\nExit"), kAlways,
     &F::OnExit},
    {kIdBasicInfo, QT_TRANSLATE_NOOP("Commands", "Basic Info...\tCtrl+B"), nullptr, "Ctrl+B; Alt+Backspace",
     QT_TRANSLATE_NOOP("Commands", "Show the Chart Basic Info\nBasic Info"), kDoc, &F::OnBasicInfo},
    {kIdVimsottariDasa, QT_TRANSLATE_NOOP("Commands", "Vimsottari Dasa..."), nullptr, "", "", kDoc,
     &F::OnVimsottariDasa},
    {kIdAstakavarga, QT_TRANSLATE_NOOP("Commands", "Astakavarga..."), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Show the Chart Astakavarga\nAstakavarga"), kDoc, &F::OnAstakavarga},
    {kIdAstroSocionic, QT_TRANSLATE_NOOP("Commands", "Astro Socionic..."), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Astro Socionc Module\nAstro Socionc"), kDoc, &F::OnAstroSocionic},
    {kIdChartCircle, QT_TRANSLATE_NOOP("Commands", "Chart Circle\tF3"), nullptr, "F3",
     QT_TRANSLATE_NOOP("Commands", "Draw Circle Chart\nCircle"), kDoc, &F::OnChartCircle},
    {kIdChartSquare, QT_TRANSLATE_NOOP("Commands", "Chart Square\tF4"), nullptr, "F4",
     QT_TRANSLATE_NOOP("Commands", "Draw Square Chart\nSquare"), kDoc, &F::OnChartSquare},
    {kIdVargaPage2, QT_TRANSLATE_NOOP("Commands", "Vargas D-1, D-9, D-2, D-3, D-12, D-30 (Wheels)\tCtrl+2"),
     nullptr, "Ctrl+2",
     QT_TRANSLATE_NOOP("Commands",
                       "Draw the wheels of D-1, D-9, D-2, D-3, D-12 and D-30\nVargas D-1 to D-30, Wheels"),
     kDoc, &F::OnPage<2>},
    {kIdVargaPage2 + 1,
     QT_TRANSLATE_NOOP("Commands", "Vargas D-1, D-9, D-2, D-3, D-12, D-30 (Squares)\tCtrl+3"), nullptr,
     "Ctrl+3",
     QT_TRANSLATE_NOOP(
         "Commands",
         "Draw the square charts of D-1, D-9, D-2, D-3, D-12 and D-30\nVargas D-1 to D-30, Squares"),
     kDoc, &F::OnPage<3>},
    {kIdVargaPage2 + 2,
     QT_TRANSLATE_NOOP("Commands", "Vargas D-7, D-10, D-16, D-60, D-4, D-20 (Wheels)\tCtrl+4"), nullptr,
     "Ctrl+4",
     QT_TRANSLATE_NOOP("Commands",
                       "Draw the wheels of D-7, D-10, D-16, D-60, D-4 and D-20\nVargas D-7 to D-20, Wheels"),
     kDoc, &F::OnPage<4>},
    {kIdVargaPage2 + 3,
     QT_TRANSLATE_NOOP("Commands", "Vargas D-7, D-10, D-16, D-60, D-4, D-20 (Squares)\tCtrl+5"), nullptr,
     "Ctrl+5",
     QT_TRANSLATE_NOOP(
         "Commands",
         "Draw the square charts of D-7, D-10, D-16, D-60, D-4 and D-20\nVargas D-7 to D-20, Squares"),
     kDoc, &F::OnPage<5>},
    {kIdVargaPage2 + 4,
     QT_TRANSLATE_NOOP("Commands", "Vargas D-24, D-27, D-40, D-45, D-5, D-6 (Wheels)\tCtrl+6"), nullptr,
     "Ctrl+6",
     QT_TRANSLATE_NOOP("Commands",
                       "Draw the wheels of D-24, D-27, D-40, D-45, D-5 and D-6\nVargas D-24 to D-6, Wheels"),
     kDoc, &F::OnPage<6>},
    {kIdVargaPage2 + 5,
     QT_TRANSLATE_NOOP("Commands", "Vargas D-24, D-27, D-40, D-45, D-5, D-6 (Squares)\tCtrl+7"), nullptr,
     "Ctrl+7",
     QT_TRANSLATE_NOOP(
         "Commands",
         "Draw the square charts of D-24, D-27, D-40, D-45, D-5 and D-6\nVargas D-24 to D-6, Squares"),
     kDoc, &F::OnPage<7>},
    {kIdVargaPage2 + 6,
     QT_TRANSLATE_NOOP("Commands", "Vargas D-8, D-11, D-81, D-108, D-144, D-150 (Wheels)\tCtrl+8"), nullptr,
     "Ctrl+8",
     QT_TRANSLATE_NOOP(
         "Commands",
         "Draw the wheels of D-8, D-11, D-81, D-108, D-144 and D-150\nVargas D-8 to D-150, Wheels"),
     kDoc, &F::OnPage<8>},
    {kIdVargaPage9,
     QT_TRANSLATE_NOOP("Commands", "Vargas D-8, D-11, D-81, D-108, D-144, D-150 (Squares)\tCtrl+9"), nullptr,
     "Ctrl+9",
     QT_TRANSLATE_NOOP(
         "Commands",
         "Draw the square charts of D-8, D-11, D-81, D-108, D-144 and D-150\nVargas D-8 to D-150, Squares"),
     kDoc, &F::OnPage<9>},
    {kIdVargas, QT_TRANSLATE_NOOP("Commands", "Vargas D-1..150\tF5"), nullptr, "F5",
     QT_TRANSLATE_NOOP("Commands", "Draw Vargas\nVargas"), kDoc, &F::OnVargas},
    {kIdPreviousVargas, QT_TRANSLATE_NOOP("Commands", "Previous Vargas\tShift+F5"), nullptr, "Shift+F5",
     QT_TRANSLATE_NOOP("Commands", "Draw the varga page before this one\nPrevious Vargas"), kDoc,
     &F::OnPreviousVargas},
    {kIdZoomIn, QT_TRANSLATE_NOOP("Commands", "Zoom &In\tCtrl+="), nullptr, "Ctrl+=; Ctrl++",
     QT_TRANSLATE_NOOP("Commands", "Enlarge the page\nZoom In"), kDoc, &F::OnZoomIn},
    {kIdZoomOut, QT_TRANSLATE_NOOP("Commands", "Zoom &Out\tCtrl+-"), nullptr, "Ctrl+-",
     QT_TRANSLATE_NOOP("Commands", "Reduce the page\nZoom Out"), kDoc, &F::OnZoomOut},
    {kIdZoomActual, QT_TRANSLATE_NOOP("Commands", "&True Size\tCtrl+0"), nullptr, "Ctrl+0",
     QT_TRANSLATE_NOOP("Commands", "Show the page at its true size on the screen\nTrue Size"), kDoc,
     &F::OnZoomActual},
    {kIdStepForward, QT_TRANSLATE_NOOP("Commands", "Step &Forward\tAlt+Right"), nullptr, "Alt+Right",
     QT_TRANSLATE_NOOP("Commands",
                       "Move the transit one step on (the step chosen in the toolbar)\nStep Forward"),
     kDoc, &F::OnStepForward},
    {kIdStepBack, QT_TRANSLATE_NOOP("Commands", "Step &Back\tAlt+Left"), nullptr, "Alt+Left",
     QT_TRANSLATE_NOOP("Commands", "Move the transit one step back\nStep Back"), kDoc, &F::OnStepBack},
    {kIdTransitNow, QT_TRANSLATE_NOOP("Commands", "&Now\tAlt+Home"), nullptr, "Alt+Home",
     QT_TRANSLATE_NOOP("Commands",
                       "Set the transit to the present instant, on the transit place's clock\nNow"),
     kDoc, &F::OnTransitNow},
    {kIdBirthStepForward, QT_TRANSLATE_NOOP("Commands", "Birth Step Fo&rward\tAlt+Shift+Right"), nullptr,
     "Alt+Shift+Right",
     QT_TRANSLATE_NOOP("Commands",
                       "Move the birth moment one step on, for rectification\nBirth Step Forward"),
     kDoc, &F::OnBirthStepForward},
    {kIdBirthStepBack, QT_TRANSLATE_NOOP("Commands", "Birth Step Bac&k\tAlt+Shift+Left"), nullptr,
     "Alt+Shift+Left",
     QT_TRANSLATE_NOOP("Commands", "Move the birth moment one step back, for rectification\nBirth Step Back"),
     kDoc, &F::OnBirthStepBack},
    {kIdBirthNow, QT_TRANSLATE_NOOP("Commands", "Birth N&ow\tAlt+Shift+Home"), nullptr, "Alt+Shift+Home",
     QT_TRANSLATE_NOOP("Commands",
                       "Set the birth moment to the present instant, on the birth place's clock\nBirth Now"),
     kDoc, &F::OnBirthNow},
    {kIdFinerStep, QT_TRANSLATE_NOOP("Commands", "F&iner Step\tAlt+Down"), nullptr, "Alt+Down",
     QT_TRANSLATE_NOOP("Commands", "Choose the next smaller step\nFiner Step"), kDoc, &F::OnFinerStep},
    {kIdCoarserStep, QT_TRANSLATE_NOOP("Commands", "&Coarser Step\tAlt+Up"), nullptr, "Alt+Up",
     QT_TRANSLATE_NOOP("Commands", "Choose the next larger step\nCoarser Step"), kDoc, &F::OnCoarserStep},
    {kIdPlayPause, QT_TRANSLATE_NOOP("Commands", "&Play/Pause\tAlt+P"), nullptr, "Alt+P",
     QT_TRANSLATE_NOOP(
         "Commands",
         "Run the steps of the moment stepped last, in its direction, at the chosen rate; again to pause\n"
         "Play/Pause"),
     kDoc, &F::OnPlayPause},
    {kIdFindEvent, QT_TRANSLATE_NOOP("Commands", "Find &Event...\tCtrl+F"), nullptr, "Ctrl+F",
     QT_TRANSLATE_NOOP(
         "Commands",
         "Find the next or previous moment a body enters a sign, nakshatra, pada or varga, stations, a dasa "
         "begins or a tithi comes, and move the transit to it\nFind Event"),
     kDoc, &F::OnFindEvent},
    {kIdFindNext, QT_TRANSLATE_NOOP("Commands", "Find Ne&xt\tF8"), nullptr, "F8",
     QT_TRANSLATE_NOOP("Commands", "Move the transit to the next event of the last search\nFind Next"), kDoc,
     &F::OnFindNext},
    {kIdFindPrevious, QT_TRANSLATE_NOOP("Commands", "Find Pre&vious\tShift+F8"), nullptr, "Shift+F8",
     QT_TRANSLATE_NOOP("Commands",
                       "Move the transit to the previous event of the last search\nFind Previous"),
     kDoc, &F::OnFindPrevious},
    {kIdFitPage, QT_TRANSLATE_NOOP("Commands", "Fit &Page\tCtrl+Shift+F"), nullptr, "Ctrl+Shift+F",
     QT_TRANSLATE_NOOP("Commands", "Show the whole page in the window\nFit Page"), kDoc, &F::OnFitPage},
    {kIdFitWidth, QT_TRANSLATE_NOOP("Commands", "Fit &Width\tCtrl+Shift+W"), nullptr, "Ctrl+Shift+W",
     QT_TRANSLATE_NOOP("Commands", "Show the page as wide as the window\nFit Width"), kDoc, &F::OnFitWidth},
    {kIdLagnaMoonSun, QT_TRANSLATE_NOOP("Commands", "&Lagna-Moon-Sun..."), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Generate Lagna, Moon, Sun Interpretations"), kDoc, &F::OnLagnaMoonSun},
    {kIdPlanets, QT_TRANSLATE_NOOP("Commands", "&Planets..."), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Generate Planet Interpretations"), kDoc, &F::OnPlanets},
    {kIdHomes, QT_TRANSLATE_NOOP("Commands", "&Homes..."), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Generate Home Interpretations"), kDoc, &F::OnHomes},
    {kIdSocionics, QT_TRANSLATE_NOOP("Commands", "&Socionics..."), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Generate Socionic Interpretations"), kDoc, &F::OnSocionics},
    {kIdTransitReport, QT_TRANSLATE_NOOP("Commands", "&Transit..."), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Generate Transit Interpretations"), kDoc, &F::OnTransitReport},
    {kIdCompatibility, QT_TRANSLATE_NOOP("Commands", "&Compatibility..."), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Generate Compatibility Analysis"), kDoc, &F::OnCompatibility},
    {kIdAccountHtml, QT_TRANSLATE_NOOP("Commands", "&Account HTML..."), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Generate HTML Account"), kDoc, &F::OnAccountHtml},
    {kIdChartHtml, QT_TRANSLATE_NOOP("Commands", "Ch&art HTML..."), nullptr, "", "", kDoc, &F::OnChartHtml},
    {kIdViewToolbar, QT_TRANSLATE_NOOP("Commands", "&Toolbar"), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Show or hide the toolbar\nToggle Toolbar"), kAlways, &F::OnViewToolbar},
    {kIdViewStatusBar, QT_TRANSLATE_NOOP("Commands", "&Status Bar"), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Show or hide the status bar\nToggle Status Bar"), kAlways,
     &F::OnViewStatusBar},
    {kIdEphemerisOptions, QT_TRANSLATE_NOOP("Commands", "&Ephemeris..."), nullptr, "",
     QT_TRANSLATE_NOOP("Commands",
                       "Choose the ephemeris of new charts and the folder of its data files\nEphemeris"),
     kAlways, &F::OnEphemerisOptions},
    {kIdHomePlace, QT_TRANSLATE_NOOP("Commands", "&Home Place..."), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Choose the place of new charts and of Current Transit\nHome Place"),
     kAlways, &F::OnHomePlace},
    // Each language is named in its own language, whatever the interface's.
    {kIdLanguageEnglish, "English", nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Show the program in English\nEnglish"), kAlways, &F::OnLanguageEnglish},
    {kIdLanguageRussian, "\u0420\u0443\u0441\u0441\u043A\u0438\u0439", nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Show the program in Russian\nRussian"), kAlways, &F::OnLanguageRussian},
    {kIdLanguageSystem, QT_TRANSLATE_NOOP("Commands", "&System"), nullptr, "",
     QT_TRANSLATE_NOOP("Commands",
                       "Show the program in the language of the system's locale\nSystem Language"),
     kAlways, &F::OnLanguageSystem},
    {kIdNewWindow, QT_TRANSLATE_NOOP("Commands", "&New Window"), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Open another window for the active document\nNew Window"), kDoc,
     &F::OnNewWindow},
    {kIdCascade, QT_TRANSLATE_NOOP("Commands", "&Cascade"), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Arrange windows so they overlap\nCascade Windows"), kDoc, &F::OnCascade},
    {kIdTile, QT_TRANSLATE_NOOP("Commands", "&Tile"), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Arrange windows as non-overlapping tiles\nTile Windows"), kDoc,
     &F::OnTile},
    {kIdArrangeIcons, QT_TRANSLATE_NOOP("Commands", "&Arrange Icons"), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Arrange icons at the bottom of the window\nArrange Icons"), kDoc,
     &F::OnArrangeIcons},
    {kIdHelpTopics, QT_TRANSLATE_NOOP("Commands", "&Help Topics"), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "List Help topics\nHelp Topics"), kAlways, &F::OnHelpTopics},
    {kIdHelp, "", nullptr, "F1",
     QT_TRANSLATE_NOOP("Commands", "Display help for current task or command\nHelp"), kAlways, &F::OnHelp},
    {kIdContextHelp, "", nullptr, "Shift+F1",
     QT_TRANSLATE_NOOP("Commands", "Display help for clicked on buttons, menus and windows\nHelp"), kAlways,
     &F::OnContextHelp},
    {kIdAbout, QT_TRANSLATE_NOOP("Commands", "&About QZ..."), nullptr, "",
     QT_TRANSLATE_NOOP("Commands", "Display program information, version number and copyright\nAbout"),
     kAlways, &F::OnAbout},
};

}  // namespace

std::span<const Command> CommandTable() {
    return kCommands;
}

const Command* FindCommand(int id) {
    for (const Command& c : kCommands) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

QList<QKeySequence> CommandKeys(const Command& command) {
    QList<QKeySequence> keys;
    const QString text = QString::fromLatin1(command.keys);
    for (const QString& k : text.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        keys.append(QKeySequence(k, QKeySequence::PortableText));
    }
    return keys;
}

QString CommandText(const char* text) {
    return text == nullptr || *text == '\0' ? QString() : QCoreApplication::translate("Commands", text);
}

QString MenuText(const Command& command, bool bare) {
    return CommandText(bare && command.menuTextBare != nullptr ? command.menuTextBare : command.menuText);
}

QString StatusPrompt(const Command& command) {
    const QString s = CommandText(command.status);
    return s.section(QLatin1Char('\n'), 0, 0);
}

QString ToolTipText(const Command& command) {
    const QString s = CommandText(command.status);
    const int nl = s.indexOf(QLatin1Char('\n'));
    return nl < 0 ? s : s.mid(nl + 1);
}

const std::vector<MenuLayout>& DocumentMenus() {
    static const std::vector<MenuLayout> menus = {
        {QT_TRANSLATE_NOOP("Commands", "&Data"),
         {kIdFileNew,
          kIdFileOpen,
          kIdFileClose,
          kIdFileSave,
          kIdFileSaveAs,
          0,
          kIdEditChart,
          kIdEditTransit,
          kIdCurrentTransit,
          kIdTransitFromBuffer,
          kIdChartToBuffer,
          0,
          kIdPrint,
          kIdPrintPreview,
          kIdPrintSetup,
          kIdExportPage,
          0,
          kIdRecentFile,
          0,
          kIdExit}},
        {QT_TRANSLATE_NOOP("Commands", "&Edit"), {kIdUndo, kIdRedo}},
        {QT_TRANSLATE_NOOP("Commands", "&Chart"),
         {kIdBasicInfo,
          kIdVimsottariDasa,
          kIdAstakavarga,
          kIdAstroSocionic,
          0,
          kIdChartCircle,
          kIdChartSquare,
          kIdVargaPage2,
          kIdVargaPage2 + 1,
          kIdVargaPage2 + 2,
          kIdVargaPage2 + 3,
          kIdVargaPage2 + 4,
          kIdVargaPage2 + 5,
          kIdVargaPage2 + 6,
          kIdVargaPage9,
          0,
          kIdVargas,
          kIdPreviousVargas,
          0,
          kIdZoomIn,
          kIdZoomOut,
          kIdZoomActual,
          kIdFitPage,
          kIdFitWidth}},
        {QT_TRANSLATE_NOOP("Commands", "&Time"),
         {kIdStepForward, kIdStepBack, kIdTransitNow, 0, kIdBirthStepForward, kIdBirthStepBack, kIdBirthNow,
          0, kIdFinerStep, kIdCoarserStep, kIdPlayPause, 0, kIdFindEvent, kIdFindNext, kIdFindPrevious}},
        {QT_TRANSLATE_NOOP("Commands", "&Interpretations"),
         {kIdLagnaMoonSun, kIdPlanets, kIdHomes, kIdSocionics, 0, kIdTransitReport, kIdCompatibility, 0,
          kIdAccountHtml, kIdChartHtml}},
        {QT_TRANSLATE_NOOP("Commands", "&Options"),
         {kIdViewToolbar, kIdViewStatusBar, 0, kIdHomePlace, kIdEphemerisOptions, kIdLanguageMenu}},
        {QT_TRANSLATE_NOOP("Commands", "&Window"), {kIdNewWindow, kIdCascade, kIdTile, kIdArrangeIcons}},
        {QT_TRANSLATE_NOOP("Commands", "&Help"), {kIdHelpTopics, 0, kIdAbout}},
    };
    return menus;
}

const std::vector<MenuLayout>& BareMenus() {
    static const std::vector<MenuLayout> menus = {
        {QT_TRANSLATE_NOOP("Commands", "&File"),
         {kIdFileNew, kIdFileOpen, 0, kIdPrintSetup, 0, kIdRecentFile, 0, kIdFileClose, kIdExit}},
        {QT_TRANSLATE_NOOP("Commands", "&View"), {kIdViewToolbar, kIdViewStatusBar, 0, kIdLanguageMenu}},
        {QT_TRANSLATE_NOOP("Commands", "&Help"), {kIdHelpTopics, 0, kIdAbout}},
    };
    return menus;
}

std::span<const int> ToolbarButtons() {
    // kIdStepChooser and kIdRateChooser: the step and the rate lists.
    static const int buttons[] = {kIdFileNew,
                                  kIdFileOpen,
                                  kIdFileSave,
                                  kIdPrint,
                                  0,
                                  kIdChartCircle,
                                  kIdChartSquare,
                                  kIdVargas,
                                  0,
                                  kIdEditChart,
                                  kIdEditTransit,
                                  kIdCurrentTransit,
                                  0,
                                  kIdStepBack,
                                  kIdPlayPause,
                                  kIdStepForward,
                                  kIdTransitNow,
                                  kIdStepChooser,
                                  kIdRateChooser,
                                  kIdFindEvent,
                                  0,
                                  kIdChartToBuffer,
                                  kIdTransitFromBuffer,
                                  kIdContextHelp,
                                  kIdAbout};
    return buttons;
}

int PageCommand(int mode) {
    if (mode == 1) return kIdChartSquare;
    if (mode >= 2 && mode <= 9) return kIdVargaPage2 + mode - 2;
    return kIdChartCircle;
}

QString PageName(int mode) {
    const Command* command = FindCommand(PageCommand(mode));
    return MenuText(*command).section(QLatin1Char('\t'), 0, 0);
}

}  // namespace qz::app
