// The main frame: menus, toolbar and status bar built from the command table, the work area holding
// the chart windows, and the handlers that route each command to the active document or view.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/clock.h"
#include "events/search.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace qz::chart {
class CQZDoc;
}

namespace qz::app {

struct MenuLayout;
class CQZApp;
class CQZView;
class CChildFrame;
class ChartDocument;
class HelpWindow;

class CMainFrame : public QMainWindow {
    Q_OBJECT

  public:
    explicit CMainFrame(CQZApp& app);
    ~CMainFrame() override;

    QMdiArea* MdiArea() const { return mdi_; }
    QToolBar* ToolBar() const { return toolbar_; }
    // The action of a command identifier (nullptr for an unknown one).
    QAction* Action(int id) const { return actions_.value(id); }

    CChildFrame* ActiveFrame() const;
    CQZView* ActiveView() const;
    ChartDocument* ActiveDocument() const;

    // The message pane: stores the text and widens the pane to fit it.
    void SetStatusMessage(const QString& text);
    QString StatusMessage() const { return statusMessage_; }
    QLabel* MessagePane() const { return messagePane_; }
    // The pane with the moment stepped last and the step: "Transit 05.03.2024 14:07:09 UTC+03:00 ·
    // step 1 day", with the rate while it plays.
    QLabel* TimePane() const { return timePane_; }

    // The step of the stepping commands and the rate of the animation (steps a second, 1..30), as the
    // toolbar's lists show them; both are kept in the settings store.
    events::StepSize Step() const { return step_; }
    void SetStep(events::StepSize step);
    int Rate() const { return rate_; }
    void SetRate(int stepsPerSecond);
    QComboBox* StepChooser() const { return stepChooser_; }
    QComboBox* RateChooser() const { return rateChooser_; }
    // Whether the animation runs, and its timer (for tests).
    bool IsPlaying() const { return playTimer_.isActive(); }
    const QTimer& PlayTimer() const { return playTimer_; }

    // The last search of the Find Event dialog, which F8 and Shift+F8 repeat.
    const std::optional<events::EventQuery>& LastSearch() const { return lastSearch_; }
    // Runs a search from the active chart's transit and moves the transit to what it finds; the text
    // says what that was (or that there was none). It becomes the last search.
    QString RunSearch(const events::EventQuery& query, bool forward);
    // The pane naming the page the active chart window shows.
    QLabel* PagePane() const { return pagePane_; }

    // Menus for the active window (or for none), enabled commands, the frame title, the page shown and
    // the active chart's status line.
    void UpdateFrameState();
    // The page pane and the checked page of the Chart menu, from the active view.
    void UpdatePageState();
    // The recent-file entries of the menus, from the settings store.
    void UpdateRecentFileMenus();

    // The help window, created on first use (for tests too).
    HelpWindow* Help();

    // Command handlers.
    void OnFileNew();
    void OnFileOpen();
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();
    void OnUndo();
    void OnRedo();
    void OnStepForward();
    void OnStepBack();
    void OnTransitNow();
    void OnBirthStepForward();
    void OnBirthStepBack();
    void OnBirthNow();
    void OnFinerStep();
    void OnCoarserStep();
    void OnPlayPause();
    void OnFindEvent();
    void OnFindNext();
    void OnFindPrevious();
    void OnEditChart();
    void OnEditTransit();
    void OnCurrentTransit();
    void OnTransitFromBuffer();
    void OnChartToBuffer();
    void OnPrint();
    void OnPrintDirect();
    void OnPrintPreview();
    void OnPrintSetup();
    void OnExportPage();
    void OnExit();
    void OnBasicInfo();
    void OnVimsottariDasa();
    void OnAstakavarga();
    void OnAstroSocionic();
    void OnChartCircle();
    void OnChartSquare();
    void OnVargas();
    void OnPreviousVargas();
    // The page of display mode kMode (the varga pages of the Chart menu).
    template <int kMode>
    void OnPage() {
        ShowPage(kMode);
    }
    void ShowPage(int mode);
    void OnFitPage();
    void OnFitWidth();
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomActual();
    void OnLagnaMoonSun();
    void OnPlanets();
    void OnHomes();
    void OnSocionics();
    void OnTransitReport();
    void OnCompatibility();
    void OnAccountHtml();
    void OnChartHtml();
    void OnViewToolbar();
    void OnViewStatusBar();
    void OnEphemerisOptions();
    void OnHomePlace();
    void OnNewWindow();
    void OnCascade();
    void OnTile();
    void OnArrangeIcons();
    void OnHelpTopics();
    void OnHelp();
    void OnContextHelp();
    void OnAbout();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct MenuSet {
        QList<QMenu*> menus;
        QMenu* recentMenu = nullptr;      // the menu holding the recent-file list
        QAction* recentAnchor = nullptr;  // the recent entries stand before it
        QList<QAction*> recentActions;
    };

    void CreateActions();
    void BuildMenus(MenuSet& set, const std::vector<MenuLayout>& layouts);
    void CreateToolBar();
    void CreateStatusBar();
    void FillWindowList(QMenu* menu);
    void ShowMenus(MenuSet& set);
    void UpdateLockPanes(const class QKeyEvent* event);
    // Stepping and the animation.
    void StepActive(events::Which which, int direction);
    void NowActive(events::Which which);
    void PlayTick();
    void StopPlay();
    // Undo and Redo of the active chart, the time pane and the play button, after any change.
    void UpdateMotionState();
    // Follows the active chart's changes and undo stack.
    void WatchActiveDocument();
    void RunReport(const std::function<std::string(const chart::CQZDoc&)>& build, bool html = false);
    // The window's size, place, maximised state and bars, kept in the settings between runs.
    void SaveWindowState();
    void RestoreWindowState();
    // The status line of the active chart, when another chart's window has become the active one.
    void FollowActiveChart();

    CQZApp& app_;
    QMdiArea* mdi_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QLabel* messagePane_ = nullptr;
    QLabel* timePane_ = nullptr;
    QComboBox* stepChooser_ = nullptr;
    QComboBox* rateChooser_ = nullptr;
    events::StepSize step_ = events::StepSize::kDay;
    int rate_ = 10;
    // The moment stepped last and its direction: what Play runs.
    events::Which lastWhich_ = events::Which::kTransit;
    int lastDirection_ = 1;
    QTimer playTimer_;
    QPointer<ChartDocument> playing_;
    int playRun_ = 0;
    int runCount_ = 0;
    std::optional<events::EventQuery> lastSearch_;
    QPointer<ChartDocument> watched_;
    QList<QMetaObject::Connection> watches_;
    QLabel* pagePane_ = nullptr;
    QActionGroup* pageGroup_ = nullptr;
    QPointer<ChartDocument> statusDocument_;  // the chart whose status line the message pane shows
    bool followsChart_ = false;               // whether it shows that chart's line
    QLabel* capPane_ = nullptr;
    QLabel* numPane_ = nullptr;
    QLabel* scrlPane_ = nullptr;
    bool scrollLock_ = false;
    QHash<int, QAction*> actions_;
    MenuSet documentMenus_;
    MenuSet bareMenus_;
    MenuSet* shownMenus_ = nullptr;
    QString statusMessage_ = QStringLiteral("KELPHA 7.0");
    QPointer<HelpWindow> help_;
};

}  // namespace qz::app
