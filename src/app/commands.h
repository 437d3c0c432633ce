// The one command table of the desktop program: identifier, menu texts, keys, status prompt and tool
// tip, and the handler. Menus, toolbar, accelerators and status prompts are all built from it.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <span>
#include <vector>

namespace qz::app {

class CMainFrame;

// Command identifiers.
enum CommandId : int {
    kIdEditChart = 132,
    kIdEditTransit = 133,
    kIdCurrentTransit = 134,
    kIdLagnaMoonSun = 136,
    kIdPlanets = 137,
    kIdHomes = 138,
    kIdChartCircle = 140,
    kIdChartSquare = 141,
    kIdVargas = 143,
    kIdBasicInfo = 145,
    kIdAstakavarga = 146,
    kIdTransitReport = 147,
    kIdCompatibility = 150,
    kIdChartToBuffer = 151,
    kIdTransitFromBuffer = 152,
    kIdSocionics = 153,
    kIdAstroSocionic = 154,
    kIdAccountHtml = 155,
    kIdChartHtml = 156,
    kIdVimsottariDasa = 157,
    // Commands of this program that the Windows original did not have.
    kIdExportPage = 160,
    kIdZoomIn = 161,
    kIdZoomOut = 162,
    kIdZoomActual = 163,
    kIdEphemerisOptions = 164,
    kIdHomePlace = 165,
    kIdPreviousVargas = 166,
    kIdFitPage = 167,
    kIdFitWidth = 168,
    // The eight varga pages by name (display modes 2..9); the circle and square pages are 140 and 141.
    kIdVargaPage2 = 170,
    kIdVargaPage9 = 177,
    // Undo and redo, and time in motion: stepping, animation and the event search.
    kIdUndo = 180,
    kIdRedo = 181,
    kIdStepForward = 182,
    kIdStepBack = 183,
    kIdTransitNow = 184,
    kIdBirthStepForward = 185,
    kIdBirthStepBack = 186,
    kIdBirthNow = 187,
    kIdFinerStep = 188,
    kIdCoarserStep = 189,
    kIdPlayPause = 190,
    kIdFindEvent = 191,
    kIdFindNext = 192,
    kIdFindPrevious = 193,
    // Commands of the framework.
    kIdFileNew = 57600,
    kIdFileOpen = 57601,
    kIdFileClose = 57602,
    kIdFileSave = 57603,
    kIdFileSaveAs = 57604,
    kIdPrintSetup = 57606,
    kIdPrint = 57607,
    kIdPrintDirect = 57608,
    kIdPrintPreview = 57609,
    kIdRecentFile = 57616,
    kIdNewWindow = 57648,
    kIdArrangeIcons = 57649,
    kIdCascade = 57650,
    kIdTile = 57651,
    kIdAbout = 57664,
    kIdExit = 57665,
    kIdHelpTopics = 57667,
    kIdContextHelp = 57669,
    kIdHelp = 57670,
    kIdViewToolbar = 59392,
    kIdViewStatusBar = 59393,
};

// When a command can run. Page, zoom, print and export commands work on the active view, the others on
// its document, but both need the same thing: an active chart window. Each such window shows one view of
// one document and reports and dialogs are modal, so there is never a document without its view to act
// on; the handler says which of the two it works on.
enum class CommandScope {
    Always,    // the application or the main frame
    Document,  // needs an active chart window (its document and the view it shows)
};

struct Command {
    int id;
    const char* menuText;      // menu with a document open (empty: in no menu)
    const char* menuTextBare;  // the same command in the menu shown without a document, if it differs
    const char* keys;          // keys in QKeySequence's portable text, separated by "; " (empty: none)
    const char* status;        // status prompt, then after "\n" the tool tip
    CommandScope scope;
    void (CMainFrame::*handler)();
};

// The whole table, in identifier order of the menus' first appearance.
std::span<const Command> CommandTable();

// The entry of an identifier, or nullptr.
const Command* FindCommand(int id);

// The command's keys; the first is the one menus show.
QList<QKeySequence> CommandKeys(const Command& command);

// The status prompt (before "\n") and the tool tip (after it; the prompt when there is no "\n").
QString StatusPrompt(const Command& command);
QString ToolTipText(const Command& command);

// The two menu bars: menu with a document open and menu without. 0 is a separator, kIdRecentFile the
// place of the recent-file list.
struct MenuLayout {
    const char* title;
    std::vector<int> items;
};
const std::vector<MenuLayout>& DocumentMenus();
const std::vector<MenuLayout>& BareMenus();

// Places of the toolbar that hold a list rather than a button: the step of the stepping commands and the
// rate of the animation.
inline constexpr int kIdStepChooser = -1;
inline constexpr int kIdRateChooser = -2;

// The toolbar in order; 0 is a separator.
std::span<const int> ToolbarButtons();

// The command that shows the page of a display mode (0..9), and the page's name as its menu item says
// it ("Chart Circle", "Vargas D-1, D-9, D-2, D-3, D-12, D-30 (Wheels)").
int PageCommand(int mode);
QString PageName(int mode);

}  // namespace qz::app
