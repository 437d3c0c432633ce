// The command table and the menu and toolbar layouts built from it.
#include "app/commands.h"

#include <algorithm>

#include "app/main_frame.h"

namespace qz::app {

namespace {

using F = CMainFrame;
// Marks the commands that make sense with no chart open, such as New, Open, Print Setup, the
// options, help and Exit. The scope sits in the row and not in the menus, because one command can
// appear in several layouts.
constexpr auto kAlways = CommandScope::Always;
// Marks the commands that act on the active chart or its windows. In the rows below, a null second
// text means that the first one serves with and without a document, and empty keys mean no
// shortcut. The handler may be null, as it is for kIdRecentFile, so it has to be tested before it
// is called. The key shown after the tab in a menu text and the keys column are separate strings:
// changing a shortcut means changing both.
constexpr auto kDoc = CommandScope::Document;

// id, menu text (document menu), menu text without a document (when different), keys, status, scope,
// handler
const Command kCommands[] = {
    {kIdFileNew, "&New Chart\tCtrl+N", "&New\tCtrl+N", "Ctrl+N", "Create a new document\nNew", kAlways,
     &F::OnFileNew},
    {kIdFileOpen, "&Open...\tCtrl+O", nullptr, "Ctrl+O", "Open an existing document\nOpen", kAlways,
     &F::OnFileOpen},
    {kIdFileClose, "&Close", nullptr, "", "Close the active document\nClose", kDoc, &F::OnFileClose},
    {kIdFileSave, "&Save\tCtrl+S", nullptr, "Ctrl+S", "Save the active document\nSave", kDoc, &F::OnFileSave},
    {kIdFileSaveAs, "Save &As...\tCtrl+Shift+S", nullptr, "Ctrl+Shift+S",
     "Save the active document with a new name\nSave As", kDoc, &F::OnFileSaveAs},
    {kIdUndo, "&Undo\tCtrl+Z", nullptr, "Ctrl+Z", "Undo the last change of the chart\nUndo", kDoc,
     &F::OnUndo},
    {kIdRedo, "&Redo\tCtrl+Shift+Z", nullptr, "Ctrl+Shift+Z; Ctrl+Y", "Redo the change undone last\nRedo",
     kDoc, &F::OnRedo},
    {kIdEditChart, "&Edit Chart...\tCtrl+E", nullptr, "Ctrl+E", "Edit the active Chart\nEdit Chart", kDoc,
     &F::OnEditChart},
    {kIdEditTransit, "Edit &Transit...\tCtrl+T", nullptr, "Ctrl+T",
     "Edit the active chart transit\nEdit Transit", kDoc, &F::OnEditTransit},
    {kIdCurrentTransit, "Current Transit", nullptr, "",
     "Generate current transit for the active chart\nCurrent Transit", kDoc, &F::OnCurrentTransit},
    {kIdTransitFromBuffer, "Transit from &Bufer", nullptr, "",
     "Generate transit from the Bufer Data\nTransit from Bufer", kDoc, &F::OnTransitFromBuffer},
    {kIdChartToBuffer, "Chart to B&ufer", nullptr, "", "Copy Charat Data to Bufer\nChart to Bufer", kDoc,
     &F::OnChartToBuffer},
    {kIdPrint, "&Print...\tCtrl+P", nullptr, "Ctrl+P", "Print the active document\nPrint", kDoc, &F::OnPrint},
    {kIdPrintDirect, "", nullptr, "", "", kDoc, &F::OnPrintDirect},
    {kIdPrintPreview, "Print Pre&view", nullptr, "", "Display full pages\nPrint Preview", kDoc,
     &F::OnPrintPreview},
    {kIdPrintSetup, "P&rint Setup...", nullptr, "", "Change the printer and printing options\nPrint Setup",
     kAlways, &F::OnPrintSetup},
    {kIdExportPage, "Export Pa&ge...", nullptr, "",
     "Save the page shown as a PNG, PDF or SVG file\nExport Page", kDoc, &F::OnExportPage},
    {kIdRecentFile, "Recent File", nullptr, "", "Open this document", kAlways, nullptr},
    {kIdExit, "E&xit\tCtrl+Q", nullptr, "Ctrl+Q", "Quit the application; prompts to save documents\nExit",
     kAlways, &F::OnExit},
    {kIdBasicInfo, "Basic Info...\tCtrl+B", nullptr, "Ctrl+B; Alt+Backspace",
     "Show the Chart Basic Info\nBasic Info", kDoc, &F::OnBasicInfo},
    {kIdVimsottariDasa, "Vimsottari Dasa...", nullptr, "", "", kDoc, &F::OnVimsottariDasa},
    {kIdAstakavarga, "Astakavarga...", nullptr, "", "Show the Chart Astakavarga\nAstakavarga", kDoc,
     &F::OnAstakavarga},
    {kIdAstroSocionic, "Astro Socionic...", nullptr, "", "Astro Socionc Module\nAstro Socionc", kDoc,
     &F::OnAstroSocionic},
    {kIdChartCircle, "Chart Circle\tF3", nullptr, "F3", "Draw Circle Chart\nCircle", kDoc, &F::OnChartCircle},
    {kIdChartSquare, "Chart Square\tF4", nullptr, "F4", "Draw Square Chart\nSquare", kDoc, &F::OnChartSquare},
    {kIdVargaPage2, "Vargas D-1, D-9, D-2, D-3, D-12, D-30 (Wheels)\tCtrl+2", nullptr, "Ctrl+2",
     "Draw the wheels of D-1, D-9, D-2, D-3, D-12 and D-30\nVargas D-1 to D-30, Wheels", kDoc, &F::OnPage<2>},
    {kIdVargaPage2 + 1, "Vargas D-1, D-9, D-2, D-3, D-12, D-30 (Squares)\tCtrl+3", nullptr, "Ctrl+3",
     "Draw the square charts of D-1, D-9, D-2, D-3, D-12 and D-30\nVargas D-1 to D-30, Squares", kDoc,
     &F::OnPage<3>},
    {kIdVargaPage2 + 2, "Vargas D-7, D-10, D-16, D-60, D-4, D-20 (Wheels)\tCtrl+4", nullptr, "Ctrl+4",
     "Draw the wheels of D-7, D-10, D-16, D-60, D-4 and D-20\nVargas D-7 to D-20, Wheels", kDoc,
     &F::OnPage<4>},
    {kIdVargaPage2 + 3, "Vargas D-7, D-10, D-16, D-60, D-4, D-20 (Squares)\tCtrl+5", nullptr, "Ctrl+5",
     "Draw the square charts of D-7, D-10, D-16, D-60, D-4 and D-20\nVargas D-7 to D-20, Squares", kDoc,
     &F::OnPage<5>},
    {kIdVargaPage2 + 4, "Vargas D-24, D-27, D-40, D-45, D-5, D-6 (Wheels)\tCtrl+6", nullptr, "Ctrl+6",
     "Draw the wheels of D-24, D-27, D-40, D-45, D-5 and D-6\nVargas D-24 to D-6, Wheels", kDoc,
     &F::OnPage<6>},
    {kIdVargaPage2 + 5, "Vargas D-24, D-27, D-40, D-45, D-5, D-6 (Squares)\tCtrl+7", nullptr, "Ctrl+7",
     "Draw the square charts of D-24, D-27, D-40, D-45, D-5 and D-6\nVargas D-24 to D-6, Squares", kDoc,
     &F::OnPage<7>},
    {kIdVargaPage2 + 6, "Vargas D-8, D-11, D-81, D-108, D-144, D-150 (Wheels)\tCtrl+8", nullptr, "Ctrl+8",
     "Draw the wheels of D-8, D-11, D-81, D-108, D-144 and D-150\nVargas D-8 to D-150, Wheels", kDoc,
     &F::OnPage<8>},
    {kIdVargaPage9, "Vargas D-8, D-11, D-81, D-108, D-144, D-150 (Squares)\tCtrl+9", nullptr, "Ctrl+9",
     "Draw the square charts of D-8, D-11, D-81, D-108, D-144 and D-150\nVargas D-8 to D-150, Squares", kDoc,
     &F::OnPage<9>},
    {kIdVargas, "Vargas D-1..150\tF5", nullptr, "F5", "Draw Vargas\nVargas", kDoc, &F::OnVargas},
    {kIdPreviousVargas, "Previous Vargas\tShift+F5", nullptr, "Shift+F5",
     "Draw the varga page before this one\nPrevious Vargas", kDoc, &F::OnPreviousVargas},
    {kIdZoomIn, "Zoom &In\tCtrl+=", nullptr, "Ctrl+=; Ctrl++", "Enlarge the page\nZoom In", kDoc,
     &F::OnZoomIn},
    {kIdZoomOut, "Zoom &Out\tCtrl+-", nullptr, "Ctrl+-", "Reduce the page\nZoom Out", kDoc, &F::OnZoomOut},
    {kIdZoomActual, "&True Size\tCtrl+0", nullptr, "Ctrl+0",
     "Show the page at its true size on the screen\nTrue Size", kDoc, &F::OnZoomActual},
    {kIdStepForward, "Step &Forward\tAlt+Right", nullptr, "Alt+Right",
     "Move the transit one step on (the step chosen in the toolbar)\nStep Forward", kDoc, &F::OnStepForward},
    {kIdStepBack, "Step &Back\tAlt+Left", nullptr, "Alt+Left", "Move the transit one step back\nStep Back",
     kDoc, &F::OnStepBack},
    {kIdTransitNow, "&Now\tAlt+Home", nullptr, "Alt+Home",
     "Set the transit to the present instant, on the transit place's clock\nNow", kDoc, &F::OnTransitNow},
    {kIdBirthStepForward, "Birth Step Fo&rward\tAlt+Shift+Right", nullptr, "Alt+Shift+Right",
     "Move the birth moment one step on, for rectification\nBirth Step Forward", kDoc,
     &F::OnBirthStepForward},
    {kIdBirthStepBack, "Birth Step Bac&k\tAlt+Shift+Left", nullptr, "Alt+Shift+Left",
     "Move the birth moment one step back, for rectification\nBirth Step Back", kDoc, &F::OnBirthStepBack},
    {kIdBirthNow, "Birth N&ow\tAlt+Shift+Home", nullptr, "Alt+Shift+Home",
     "Set the birth moment to the present instant, on the birth place's clock\nBirth Now", kDoc,
     &F::OnBirthNow},
    {kIdFinerStep, "F&iner Step\tAlt+Down", nullptr, "Alt+Down", "Choose the next smaller step\nFiner Step",
     kDoc, &F::OnFinerStep},
    {kIdCoarserStep, "&Coarser Step\tAlt+Up", nullptr, "Alt+Up", "Choose the next larger step\nCoarser Step",
     kDoc, &F::OnCoarserStep},
    {kIdPlayPause, "&Play/Pause\tAlt+P", nullptr, "Alt+P",
     "Run the steps of the moment stepped last, in its direction, at the chosen rate; again to pause\n"
     "Play/Pause",
     kDoc, &F::OnPlayPause},
    {kIdFindEvent, "Find &Event...\tCtrl+F", nullptr, "Ctrl+F",
     "Find the next or previous moment a body enters a sign, nakshatra, pada or varga, stations, a dasa "
     "begins or a tithi comes, and move the transit to it\nFind Event",
     kDoc, &F::OnFindEvent},
    {kIdFindNext, "Find Ne&xt\tF8", nullptr, "F8",
     "Move the transit to the next event of the last search\nFind Next", kDoc, &F::OnFindNext},
    {kIdFindPrevious, "Find Pre&vious\tShift+F8", nullptr, "Shift+F8",
     "Move the transit to the previous event of the last search\nFind Previous", kDoc, &F::OnFindPrevious},
    {kIdFitPage, "Fit &Page\tCtrl+Shift+F", nullptr, "Ctrl+Shift+F",
     "Show the whole page in the window\nFit Page", kDoc, &F::OnFitPage},
    {kIdFitWidth, "Fit &Width\tCtrl+Shift+W", nullptr, "Ctrl+Shift+W",
     "Show the page as wide as the window\nFit Width", kDoc, &F::OnFitWidth},
    {kIdLagnaMoonSun, "&Lagna-Moon-Sun...", nullptr, "", "Generate Lagna, Moon, Sun Interpretations", kDoc,
     &F::OnLagnaMoonSun},
    {kIdPlanets, "&Planets...", nullptr, "", "Generate Planet Interpretations", kDoc, &F::OnPlanets},
    {kIdHomes, "&Homes...", nullptr, "", "Generate Home Interpretations", kDoc, &F::OnHomes},
    {kIdSocionics, "&Socionics...", nullptr, "", "Generate Socionic Interpretations", kDoc, &F::OnSocionics},
    {kIdTransitReport, "&Transit...", nullptr, "", "Generate Transit Interpretations", kDoc,
     &F::OnTransitReport},
    {kIdCompatibility, "&Compatibility...", nullptr, "", "Generate Compatibility Analysis", kDoc,
     &F::OnCompatibility},
    {kIdAccountHtml, "&Account HTML...", nullptr, "", "Generate HTML Account", kDoc, &F::OnAccountHtml},
    {kIdChartHtml, "Ch&art HTML...", nullptr, "", "", kDoc, &F::OnChartHtml},
    {kIdViewToolbar, "&Toolbar", nullptr, "", "Show or hide the toolbar\nToggle Toolbar", kAlways,
     &F::OnViewToolbar},
    {kIdViewStatusBar, "&Status Bar", nullptr, "", "Show or hide the status bar\nToggle Status Bar", kAlways,
     &F::OnViewStatusBar},
    {kIdEphemerisOptions, "&Ephemeris...", nullptr, "",
     "Choose the ephemeris of new charts and the folder of its data files\nEphemeris", kAlways,
     &F::OnEphemerisOptions},
    {kIdHomePlace, "&Home Place...", nullptr, "",
     "Choose the place of new charts and of Current Transit\nHome Place", kAlways, &F::OnHomePlace},
    {kIdNewWindow, "&New Window", nullptr, "", "Open another window for the active document\nNew Window",
     kDoc, &F::OnNewWindow},
    {kIdCascade, "&Cascade", nullptr, "", "Arrange windows so they overlap\nCascade Windows", kDoc,
     &F::OnCascade},
    {kIdTile, "&Tile", nullptr, "", "Arrange windows as non-overlapping tiles\nTile Windows", kDoc,
     &F::OnTile},
    {kIdArrangeIcons, "&Arrange Icons", nullptr, "",
     "Arrange icons at the bottom of the window\nArrange Icons", kDoc, &F::OnArrangeIcons},
    {kIdHelpTopics, "&Help Topics", nullptr, "", "List Help topics\nHelp Topics", kAlways, &F::OnHelpTopics},
    {kIdHelp, "", nullptr, "F1", "Display help for current task or command\nHelp", kAlways, &F::OnHelp},
    {kIdContextHelp, "", nullptr, "Shift+F1", "Display help for clicked on buttons, menus and windows\nHelp",
     kAlways, &F::OnContextHelp},
    {kIdAbout, "&About QZ...", nullptr, "",
     "Display program information, version number and copyright\nAbout", kAlways, &F::OnAbout},
};

}  // namespace

// The span looks straight into the static table, so it stays valid for the whole run and copies
// nothing. Its length follows the initialiser, so a new row needs no count updated elsewhere.
std::span<const Command> CommandTable() {
    return kCommands;
}

// Searches from the top, so ids must be unique: with a duplicate, the first row would win and the
// second never be found. An id without a row gives null. That is a normal answer for
// kIdStepChooser and kIdRateChooser, which stand in the toolbar layout but have no row, so a
// caller walking a layout must be ready for it.
const Command* FindCommand(int id) {
    for (const Command& c : kCommands) {
        // The loop variable is a reference, so this is the address of the row itself and stays
        // valid after the return. With a copy in the loop the pointer would dangle.
        if (c.id == id) return &c;
    }
    return nullptr;
}

// Turns the keys column into the shortcuts of a command, in the order written. "Ctrl+Shift+Z;
// Ctrl+Y" gives two sequences for Redo, while the empty string of Close gives an empty list.
QList<QKeySequence> CommandKeys(const Command& command) {
    QList<QKeySequence> keys;
    const QString text = QString::fromLatin1(command.keys);
    // The separator is a semicolon followed by one space; without the space, two shortcuts would
    // stay joined in one part. Splitting an empty string yields one empty part, and SkipEmptyParts
    // drops it, so a command without keys does not end up with a blank shortcut.
    for (const QString& k : text.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        // PortableText reads the names as the table writes them, such as "Ctrl" and "Shift",
        // whatever the language of the desktop. The native format would expect the platform's own,
        // possibly translated, key names.
        keys.append(QKeySequence(k, QKeySequence::PortableText));
    }
    return keys;
}

// The status column packs two texts into one string: a sentence for the status bar, then a
// newline, then a short label for the tooltip. This takes the part before the newline. For Undo,
// that is "Undo the last change of the chart".
QString StatusPrompt(const Command& command) {
    const QString s = QString::fromLatin1(command.status);
    // With no newline in the string, field 0 is the whole text, so rows such as Planets still get
    // their prompt. An empty status stays empty.
    return s.section(QLatin1Char('\n'), 0, 0);
}

// Takes the other half of the status string, so "Undo the last change of the chart\nUndo" gives
// "Undo".
QString ToolTipText(const Command& command) {
    const QString s = QString::fromLatin1(command.status);
    const int nl = s.indexOf(QLatin1Char('\n'));
    // The 1 steps over the newline itself. A row without one, such as "Generate Planet
    // Interpretations", uses its full sentence as the tooltip too, so the prompt and the tooltip
    // are then the same.
    return nl < 0 ? s : s.mid(nl + 1);
}

// The layouts hold ids only; texts, keys and handlers stay in the command table, so a command is
// worded in one place. Each id other than 0 needs a row there. A 0 parts two groups within a menu
// and is not a command, so it has to be handled before any lookup.
const std::vector<MenuLayout>& DocumentMenus() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and later calls cost nothing. The varga pages are listed one by one as offsets from
    // kIdVargaPage2, in the order of their page numbers, with kIdVargaPage9 closing the row.
    static const std::vector<MenuLayout> menus = {
        {"&Data",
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
        {"&Edit", {kIdUndo, kIdRedo}},
        {"&Chart",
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
        {"&Time",
         {kIdStepForward, kIdStepBack, kIdTransitNow, 0, kIdBirthStepForward, kIdBirthStepBack, kIdBirthNow,
          0, kIdFinerStep, kIdCoarserStep, kIdPlayPause, 0, kIdFindEvent, kIdFindNext, kIdFindPrevious}},
        {"&Interpretations",
         {kIdLagnaMoonSun, kIdPlanets, kIdHomes, kIdSocionics, 0, kIdTransitReport, kIdCompatibility, 0,
          kIdAccountHtml, kIdChartHtml}},
        {"&Options", {kIdViewToolbar, kIdViewStatusBar, 0, kIdHomePlace, kIdEphemerisOptions}},
        {"&Window", {kIdNewWindow, kIdCascade, kIdTile, kIdArrangeIcons}},
        {"&Help", {kIdHelpTopics, 0, kIdAbout}},
    };
    return menus;
}

// The shorter set for when no document is open. It shares ids with the full set, and this is where
// the table's second menu text matters: New reads "&New" here but "&New Chart" in the document
// menus.
const std::vector<MenuLayout>& BareMenus() {
    static const std::vector<MenuLayout> menus = {
        {"&File", {kIdFileNew, kIdFileOpen, 0, kIdPrintSetup, 0, kIdRecentFile, 0, kIdFileClose, kIdExit}},
        {"&View", {kIdViewToolbar, kIdViewStatusBar}},
        {"&Help", {kIdHelpTopics, 0, kIdAbout}},
    };
    return menus;
}

// Uses the same convention as the menus, with 0 between groups, but not every id here is a
// command: the two choosers stand for lists and have no row in the table, so FindCommand returns
// null for them.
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
    // The array is static, which the span depends on: it only points at the elements, and a local
    // array would be gone once the function returned.
    return buttons;
}

// Maps a page mode to the command that shows it: 1 is the square chart, 2 to 9 are the varga
// pages, and the circle takes what remains. The result is always an id with a row in the table,
// and PageName relies on that.
int PageCommand(int mode) {
    if (mode == 1) return kIdChartSquare;
    // Needs the ids from kIdVargaPage2 to kIdVargaPage9 to be consecutive. Mode 5 gives
    // kIdVargaPage2 + 3, the row whose handler is OnPage<5>; mode 9 gives kIdVargaPage2 + 7, which
    // has to equal kIdVargaPage9. Inserting another id in between would shift the later pages to
    // the wrong command.
    if (mode >= 2 && mode <= 9) return kIdVargaPage2 + mode - 2;
    // Reached for 0 and also for a negative mode or one above 9, so an unexpected value falls back
    // to the circle.
    return kIdChartCircle;
}

// Reuses the menu text as the name of the page, so the two cannot drift apart. Removing the row of
// a page command would leave the pointer null here, where it is used without a test.
QString PageName(int mode) {
    const Command* command = FindCommand(PageCommand(mode));
    // Cuts off the shortcut after the tab: mode 1 turns "Chart Square\tF4" into "Chart Square". An
    // ampersand would not be removed, so the menu texts of the page commands have to do without a
    // mnemonic, as they do now.
    return QString::fromLatin1(command->menuText).section(QLatin1Char('\t'), 0, 0);
}

}  // namespace qz::app
