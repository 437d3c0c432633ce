// The main frame: actions from the command table, the two menu bars, toolbar, status bar panes, drops
// and the routing of every command.
#include "app/main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QWhatsThis>

#include "app/about_dialog.h"
#include "app/chart_buffer.h"
#include "app/chart_document.h"
#include "app/child_frame.h"
#include "app/commands.h"
#include "app/find_event.h"
#include "app/help_window.h"
#include "app/icons.h"
#include "app/options_dialog.h"
#include "app/printing.h"
#include "app/qz_app.h"
#include "app/qz_view.h"
#include "chart/cp1251.h"
#include "chart/format.h"
#include "chart/names.h"
#include "chart/status.h"
#include "drawing/pages.h"
#include "places/chart_place.h"
#include "reports/astakavarga_report.h"
#include "reports/basic.h"
#include "reports/compatibility.h"
#include "reports/dasa.h"
#include "reports/html.h"
#include "reports/interpretation.h"
#include "reports/readings.h"
#include "reports/socionics.h"
#include "reports/transit.h"

namespace qz::app {

namespace {

// Base of the window title. UpdateFrameState appends " - " and the chart window's title while a
// chart is active, and shows this text alone otherwise.
const QString kFrameTitle = QStringLiteral(" Kelpha 7.0 :: VO Ruzuza Virara");
const QString kWelcome = QStringLiteral(" KELPHA 7.0 now is ON! Enjoy! :))");
const QString kGeometryKey = QStringLiteral("MainFrame/geometry");
const QString kStateKey = QStringLiteral("MainFrame/state");
const QString kStatusBarKey = QStringLiteral("MainFrame/statusBar");

// X11 keyboard state bits carried by every key event on the xcb platform.
constexpr quint32 kX11LockMask = 0x02;
// 0x10 is the X11 Mod2 bit, which X servers conventionally assign to Num Lock.
constexpr quint32 kX11NumLockMask = 0x10;

// The menu text of the i-th (from 0) recent file: "&1 name" .. "&9 name", "1&0 name", then "11 name" ...
// without a mnemonic, so that each of the first ten has a key of its own. An ampersand of the name is
// doubled to show as itself.
QString RecentFileLabel(int i, QString name) {
    // Doubling has to come before the number is put in front, or the mnemonic's own ampersand
    // would be doubled too. For i = 0 and "A&B.ast" the result is "&1 A&&B.ast"; i = 9 gives "1&0
    // A&&B.ast" and i = 10 gives "11 A&&B.ast".
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const int n = i + 1;
    const QString number = n < 10    ? QStringLiteral("&%1").arg(n)
                           : n == 10 ? QStringLiteral("1&0")
                                     : QString::number(n);
    // The name is joined with + and not passed through arg(), so a "%1" in a file name stays as it
    // is.
    return number + QLatin1Char(' ') + name;
}

// Tests only that the URL names a local path that is not empty. The extension is not looked at, so
// a file of another type also passes and goes on to OpenDocumentFile.
bool IsChartFile(const QUrl& url) {
    return url.isLocalFile() && !url.toLocalFile().isEmpty();
}

const QString kStepKey = QStringLiteral("Motion/step");
const QString kRateKey = QStringLiteral("Motion/rate");
// The rates of the animation, steps a second.
constexpr int kRates[] = {1, 2, 5, 10, 20, 30};

}  // namespace

// The order of the steps matters. The saved step and rate are read before CreateToolBar, which
// shows them in its choosers; the actions exist before the menus and the toolbar look them up by
// id; both bars exist before RestoreWindowState places them; and UpdateFrameState comes last
// because it touches all of these.
CMainFrame::CMainFrame(CQZApp& app) : app_(app) {
    // Closing hides the frame and does not delete it, so its lifetime stays with its owner and the
    // destructor runs when the owner lets it go.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(QIcon(QStringLiteral(":/qz/icons/qz.svg")));
    resize(865, 768);
    setAcceptDrops(true);

    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    // Qt also emits this signal, with a null window, when no chart window is active any more,
    // which is how the frame gets back to the bare menus after the last one closes.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { UpdateFrameState(); });

    const QSettings settings;
    // The settings can hold any text, so the number is clamped before the cast: a stored 99
    // becomes the last step size, -3 the first. Text that is not a number reads as 0, also the
    // first. The day step applies only when the key is missing.
    step_ = static_cast<events::StepSize>(
        std::clamp(settings.value(kStepKey, static_cast<int>(events::StepSize::kDay)).toInt(), 0,
                   events::kStepSizeCount - 1));
    // The lower bound of 1 also protects the timer interval, which is 1000 / rate_.
    rate_ = std::clamp(settings.value(kRateKey, 10).toInt(), 1, 30);
    // The default coarse timer may drift by about 5 percent; the precise type keeps to
    // milliseconds, which matters at short intervals such as 33 ms for 30 steps a second.
    playTimer_.setTimerType(Qt::PreciseTimer);
    connect(&playTimer_, &QTimer::timeout, this, [this] { PlayTick(); });

    CreateActions();
    BuildMenus(documentMenus_, DocumentMenus());
    BuildMenus(bareMenus_, BareMenus());
    CreateToolBar();
    CreateStatusBar();
    UpdateRecentFileMenus();
    connect(&app_, &CQZApp::recentFilesChanged, this, &CMainFrame::UpdateRecentFileMenus);
    connect(&app_, &CQZApp::documentsChanged, this, &CMainFrame::UpdateFrameState);

    SetStatusMessage(kWelcome);
    // The chart code reports its messages in code page 1251, so they are converted to UTF-8 before
    // they become a QString. The lambda holds this frame, which is why the destructor must replace
    // the sink.
    chart::SetStatusSink([this](const std::string& message) {
        SetStatusMessage(QString::fromStdString(chart::Cp1251ToUtf8(message)));
    });
    // Installed on the application and not on the frame, because key events go to the widget with
    // the focus, which may be in a dialog or another top-level window.
    qApp->installEventFilter(this);
    RestoreWindowState();
    UpdateFrameState();
}

// Cuts the ties from outside first (key events, the status sink, signals of the application object
// and the MDI area), and only then deletes the windows. In another order, a closing chart window
// could call UpdateFrameState on a frame that is half gone.
CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    // The sink installed by the constructor captures this frame; left in place, the next chart
    // message would call into a destroyed object.
    chart::SetStatusSink({});
    // The chart windows go while this frame is whole; nothing they signal on the way reaches it.
    disconnect(&app_, nullptr, this, nullptr);
    disconnect(mdi_, nullptr, this, nullptr);
    delete mdi_;
    // ActiveFrame tests this pointer, so whatever still asks for the active chart after this gets
    // null and not a dangling area.
    mdi_ = nullptr;
    // The help window is created without a parent, so no parent deletes it and the frame has to.
    // When it was never opened the pointer is null and delete does nothing.
    delete help_.data();
}

// Makes one QAction for each command that has a handler and files it in actions_ under the
// command's id. Menus, toolbar and state updates all use these same objects, so enabling or
// checking an action once shows everywhere.
void CMainFrame::CreateActions() {
    for (const Command& command : CommandTable()) {
        // A command without a handler gets no action. Later lookups with actions_.value(id) then
        // return null, which BuildMenus and UpdateFrameState test for.
        if (command.handler == nullptr) continue;
        auto* action = new QAction(QString::fromLatin1(command.menuText), this);
        action->setData(command.id);
        const QList<QKeySequence> keys = CommandKeys(command);
        if (!keys.isEmpty()) action->setShortcuts(keys);
        action->setStatusTip(StatusPrompt(command));
        action->setToolTip(ToolTipText(command));
        action->setWhatsThis(
            QStringLiteral("<b>%1</b><p>%2</p>").arg(ToolTipText(command), StatusPrompt(command)));
        action->setIcon(CommandIcon(command.id));
        action->setIconVisibleInMenu(false);
        // The member pointer is copied so that the lambda can call it on this frame each time the
        // action is triggered.
        const auto handler = command.handler;
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        addAction(action);  // its keys work whichever menu bar is shown
        actions_.insert(command.id, action);
    }
    // The commands named here by id must have a handler in the command table: operator[] on a
    // missing id would insert a null action, and the call on it would crash.
    actions_[kIdViewToolbar]->setCheckable(true);
    actions_[kIdViewToolbar]->setChecked(true);
    actions_[kIdViewStatusBar]->setCheckable(true);
    actions_[kIdViewStatusBar]->setChecked(true);
    actions_[kIdPlayPause]->setCheckable(true);
    // The ten pages: the one shown is checked.
    pageGroup_ = new QActionGroup(this);
    // Checking one page unchecks the one before it, and a click on the checked page cannot uncheck
    // it. Code still can, which UpdatePageState relies on when no chart is active.
    pageGroup_->setExclusive(true);
    for (int mode = 0; mode < drawing::kDisplayModeCount; ++mode) {
        // Each page number from 0 to kDisplayModeCount - 1 must map to a command that has an
        // action, since the result is used without a null test.
        QAction* page = actions_.value(PageCommand(mode));
        page->setCheckable(true);
        pageGroup_->addAction(page);
    }
}

// Turns the layouts into menus owned by the frame and collects them in the set for ShowMenus. In a
// layout, id 0 stands for a separator, kIdRecentFile for the place of the recent files, and an id
// without an action is left out silently. Both sets may hold the same action, because a QAction
// can belong to several menus.
void CMainFrame::BuildMenus(MenuSet& set, const std::vector<MenuLayout>& layouts) {
    for (const MenuLayout& layout : layouts) {
        auto* menu = new QMenu(QString::fromLatin1(layout.title), this);
        for (int id : layout.items) {
            if (id == 0) {
                menu->addSeparator();
            } else if (id == kIdRecentFile) {
                set.recentMenu = menu;
                // An invisible separator marks the spot. UpdateRecentFileMenus inserts its entries
                // before it, so they can be replaced at any time without disturbing the items
                // around them.
                set.recentAnchor = menu->addSeparator();
                set.recentAnchor->setVisible(false);
            } else if (QAction* action = actions_.value(id)) {
                menu->addAction(action);
            }
        }
        // The window menu is recognised by its first item, so New Window must stay first in that
        // layout. front() also requires that no layout is empty.
        if (layout.items.front() == kIdNewWindow) {
            // The window menu ends with the list of open chart windows.
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillWindowList(menu); });
        }
        set.menus.append(menu);
    }
}

// Rebuilds the list each time the menu is about to open. The entries, and the separator above
// them, carry the property qzWindowEntry, so the old ones can be told from the fixed commands and
// removed first.
void CMainFrame::FillWindowList(QMenu* menu) {
    for (QAction* a : menu->actions()) {
        if (a->property("qzWindowEntry").toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    }
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    if (windows.isEmpty()) return;
    QAction* separator = menu->addSeparator();
    separator->setProperty("qzWindowEntry", true);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        // Qt uses "[*]" in a window title as the place of the modified mark; in a menu it would
        // show literally.
        const QString title = window->windowTitle().remove(QStringLiteral("[*]"));
        // Only the first nine windows get a digit as mnemonic: index 0 gives "&1 title", index 8
        // "&9 title", and from index 9 on the title stands alone.
        QAction* entry = menu->addAction(i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title) : title);
        entry->setProperty("qzWindowEntry", true);
        entry->setCheckable(true);
        entry->setChecked(window == mdi_->currentSubWindow());
        entry->setStatusTip(tr("Activate this window"));
        connect(entry, &QAction::triggered, this, [this, window] { mdi_->setActiveSubWindow(window); });
    }
}

void CMainFrame::CreateToolBar() {
    toolbar_ = new QToolBar(tr("Toolbar"), this);
    // saveState and restoreState identify a toolbar by its object name, so changing this one would
    // lose the placement users have saved.
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    toolbar_->setIconSize(QSize(16, 15));
    toolbar_->setMovable(true);
    stepChooser_ = new QComboBox(toolbar_);
    stepChooser_->setObjectName(QStringLiteral("stepChooser"));
    // Items are added in the order of the enum, so an item's index is the value of its StepSize.
    // The handler below and SetStep cast between the two without a lookup.
    for (int s = 0; s < events::kStepSizeCount; ++s) {
        stepChooser_->addItem(QString::fromLatin1(events::StepName(static_cast<events::StepSize>(s))));
    }
    stepChooser_->setCurrentIndex(static_cast<int>(step_));
    // Without focus the chooser cannot take the keyboard away from the chart, so the arrow keys do
    // not end up changing the step.
    stepChooser_->setFocusPolicy(Qt::NoFocus);
    stepChooser_->setToolTip(tr("Step"));
    stepChooser_->setStatusTip(tr("The step of the stepping commands (Alt+Up and Alt+Down choose it too)"));
    stepChooser_->setWhatsThis(
        tr("<b>Step</b><p>How far Alt+Right and Alt+Left move the transit, and Alt+Shift+Right and "
           "Alt+Shift+Left the birth moment: a minute to a year. Minutes to weeks are steps of the instant; "
           "months and years keep the clock reading's day and time.</p>"));
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // SetStep can move the chooser without being called again by it.
    connect(stepChooser_, &QComboBox::activated, this,
            [this](int index) { SetStep(static_cast<events::StepSize>(index)); });
    rateChooser_ = new QComboBox(toolbar_);
    rateChooser_->setObjectName(QStringLiteral("rateChooser"));
    // The rate is stored as the item's data, because its index says nothing about it: index 3
    // stands for 10 steps a second.
    for (int r : kRates) rateChooser_->addItem(tr("%1/s").arg(r), r);
    rateChooser_->setCurrentIndex(std::max(0, rateChooser_->findData(rate_)));
    rateChooser_->setFocusPolicy(Qt::NoFocus);
    rateChooser_->setToolTip(tr("Rate"));
    rateChooser_->setStatusTip(tr("Steps a second while Play runs"));
    rateChooser_->setWhatsThis(tr("<b>Rate</b><p>How many steps a second Play (Alt+P) runs, up to 30.</p>"));
    connect(rateChooser_, &QComboBox::activated, this,
            [this](int index) { SetRate(rateChooser_->itemData(index).toInt()); });
    for (int id : ToolbarButtons()) {
        if (id == 0) {
            toolbar_->addSeparator();
        } else if (id == kIdStepChooser) {
            toolbar_->addWidget(stepChooser_);
        } else if (id == kIdRateChooser) {
            toolbar_->addWidget(rateChooser_);
        } else {
            toolbar_->addAction(actions_.value(id));
        }
    }
    addToolBar(Qt::TopToolBarArea, toolbar_);
    connect(toolbar_, &QToolBar::visibilityChanged, actions_[kIdViewToolbar], &QAction::setChecked);
}

// Permanent widgets stand at the right of the status bar and are not covered by temporary
// messages, so the command prompts shown on the left leave the panes readable.
void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    auto makePane = [bar](const QString& sample) {
        auto* label = new QLabel(bar);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        // The width is reserved for the sample text, so a keyboard pane keeps its size while it is
        // empty and its neighbours do not jump when a lock goes on or off.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(sample) + 8);
        bar->addPermanentWidget(label);
        return label;
    };
    timePane_ = makePane(QString());
    timePane_->setObjectName(QStringLiteral("timePane"));
    timePane_->setWhatsThis(
        tr("<b>Moment</b><p>The moment stepped last (the transit, or the birth moment) on its place's "
           "clock, the step, and the rate while Play runs.</p>"));
    pagePane_ = new QLabel(bar);
    pagePane_->setObjectName(QStringLiteral("pagePane"));
    pagePane_->setFrameShape(QFrame::Panel);
    pagePane_->setFrameShadow(QFrame::Sunken);
    pagePane_->setWhatsThis(
        tr("<b>Page</b><p>The page the active chart window shows. The Chart menu lists "
           "all ten with their keys; F5 and Shift+F5 step through the varga pages.</p>"));
    bar->addPermanentWidget(pagePane_);
    messagePane_ = makePane(QString());
    messagePane_->setObjectName(QStringLiteral("pane101"));
    messagePane_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    messagePane_->setWhatsThis(
        tr("<b>Message</b><p>The last message of the program: the summary of a computed "
           "chart, or what the buffer commands copied.</p>"));
    capPane_ = makePane(QStringLiteral("CAP"));
    numPane_ = makePane(QStringLiteral("NUM"));
    scrlPane_ = makePane(QStringLiteral("SCRL"));
    for (QLabel* pane : {capPane_, numPane_, scrlPane_}) {
        pane->setWhatsThis(
            tr("<b>Keyboard</b><p>CAP, NUM and SCRL show when Caps Lock, Num Lock and Scroll Lock "
               "are on.</p>"));
    }
    bar->showMessage(tr("Ready"));
}

void CMainFrame::SetStatusMessage(const QString& text) {
    statusMessage_ = text;
    if (messagePane_ == nullptr) return;
    messagePane_->setText(text);
    // The width is fitted to each message: the text, the frame on both sides and 8 pixels of air.
    // Setting it fixed lets the pane shrink again after a long message, which a minimum width
    // alone would not do.
    const int width =
        messagePane_->fontMetrics().horizontalAdvance(text) + 2 * messagePane_->frameWidth() + 8;
    messagePane_->setFixedWidth(width);
}

void CMainFrame::UpdateLockPanes(const QKeyEvent* event) {
    if (event->key() == Qt::Key_ScrollLock && event->type() == QEvent::KeyPress && !event->isAutoRepeat()) {
        scrollLock_ = !scrollLock_;
    }
    // The lock state is read from the native modifiers, whose bits have this meaning only under
    // X11, so the two panes are left alone on other platforms.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const quint32 state = event->nativeModifiers();
        capPane_->setText((state & kX11LockMask) ? QStringLiteral("CAP") : QString());
        numPane_->setText((state & kX11NumLockMask) ? QStringLiteral("NUM") : QString());
    }
    scrlPane_->setText(scrollLock_ ? QStringLiteral("SCRL") : QString());
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (watched->isWidgetType()) UpdateLockPanes(static_cast<QKeyEvent*>(event));
    }
    // The filter only looks on: the event goes on to the base class, so the keys still reach the
    // widget they were meant for.
    return QMainWindow::eventFilter(watched, event);
}

// Swaps the contents of the one menu bar between the two sets. Clearing the bar only takes the
// menus off it; they belong to the frame and are put back at the next swap. The test at the top
// spares the rebuild, and its flicker, on changes between two charts.
void CMainFrame::ShowMenus(MenuSet& set) {
    if (shownMenus_ == &set) return;
    menuBar()->clear();
    for (QMenu* menu : set.menus) menuBar()->addAction(menu->menuAction());
    shownMenus_ = &set;
}

// Replaces the recent entries in both sets, also in the one not shown, so that a later swap of
// menus needs no refresh. With no files, a single disabled entry with the command's own text
// stands in their place.
void CMainFrame::UpdateRecentFileMenus() {
    const QStringList files = app_.RecentFiles();
    for (MenuSet* set : {&documentMenus_, &bareMenus_}) {
        if (set->recentMenu == nullptr) continue;
        for (QAction* a : set->recentActions) {
            set->recentMenu->removeAction(a);
            // Deleted later and not at once: opening a recent file can change the list and lead
            // back here while the triggered signal of that very entry is still being handled.
            a->deleteLater();
        }
        set->recentActions.clear();
        const Command* recent = FindCommand(kIdRecentFile);
        if (files.isEmpty()) {
            auto* placeholder = new QAction(QString::fromLatin1(recent->menuText), set->recentMenu);
            placeholder->setEnabled(false);
            set->recentMenu->insertAction(set->recentAnchor, placeholder);
            set->recentActions.append(placeholder);
        }
        for (int i = 0; i < files.size(); ++i) {
            auto* action = new QAction(RecentFileLabel(i, QFileInfo(files[i]).fileName()), set->recentMenu);
            action->setStatusTip(StatusPrompt(*recent) + QStringLiteral(": ") + files[i]);
            action->setToolTip(files[i]);
            const QString path = files[i];
            connect(action, &QAction::triggered, this, [this, path] { app_.OpenDocumentFile(path); });
            // Inserting each entry before the anchor keeps the order of the list: the first file
            // ends up on top.
            set->recentMenu->insertAction(set->recentAnchor, action);
            set->recentActions.append(action);
        }
    }
}

CChildFrame* CMainFrame::ActiveFrame() const {
    // The current window, unlike the active one, remains set while the application itself is not
    // active, so commands and state updates still find their chart. A window that is not a
    // CChildFrame gives null, as does an empty area.
    return mdi_ ? qobject_cast<CChildFrame*>(mdi_->currentSubWindow()) : nullptr;
}

CQZView* CMainFrame::ActiveView() const {
    CChildFrame* frame = ActiveFrame();
    return frame ? frame->View() : nullptr;
}

ChartDocument* CMainFrame::ActiveDocument() const {
    CChildFrame* frame = ActiveFrame();
    return frame ? &frame->Document() : nullptr;
}

// Puts the chart's summary line in the message pane, but only when the active chart changes.
// UpdateFrameState calls this often, also right after a chart was copied to the buffer, and
// repeating the line each time would wipe out the message just shown.
void CMainFrame::FollowActiveChart() {
    ChartDocument* doc = ActiveDocument();
    if (doc != nullptr) {
        if (followsChart_ && statusDocument_ == doc) return;
        statusDocument_ = doc;
        followsChart_ = true;
        SetStatusMessage(doc->StatusLine());
        return;
    }
    // No chart is active: the last one's line must not stay.
    if (!followsChart_) return;
    followsChart_ = false;
    statusDocument_ = nullptr;
    SetStatusMessage(kWelcome);
}

// Brings the page pane and the checked page command in line with the active view. The view's
// m_nDisplayMode is the source, so this has to run after each command that may change the page.
void CMainFrame::UpdatePageState() {
    CQZView* view = ActiveView();
    if (view == nullptr) {
        pagePane_->clear();
        pagePane_->setVisible(false);
        for (QAction* page : pageGroup_->actions()) page->setChecked(false);
        return;
    }
    const int mode = view->m_nDisplayMode;
    pagePane_->setText(PageName(mode));
    pagePane_->setVisible(true);
    actions_.value(PageCommand(mode))->setChecked(true);
}

// The one place that fits menus, title, panes and enabled commands to the active chart or to none.
// It runs on window activation, when the documents change, and after a chart goes to the buffer.
// It can be called repeatedly, since the parts that cost something or would overwrite a message
// return early when nothing changed.
void CMainFrame::UpdateFrameState() {
    CChildFrame* frame = ActiveFrame();
    ShowMenus(frame ? documentMenus_ : bareMenus_);
    const Command* newCommand = FindCommand(kIdFileNew);
    actions_[kIdFileNew]->setText(
        QString::fromLatin1(frame ? newCommand->menuText : newCommand->menuTextBare));
    for (const Command& command : CommandTable()) {
        QAction* action = actions_.value(command.id);
        if (action == nullptr) continue;
        // The general rule by scope comes first. The narrower conditions below, such as a filled
        // buffer or something to undo, override it and so must follow this loop.
        action->setEnabled(command.scope == CommandScope::Always || frame != nullptr);
    }
    actions_[kIdTransitFromBuffer]->setEnabled(frame != nullptr && !app_.Buffer().IsEmpty());
    WatchActiveDocument();
    UpdateMotionState();
    if (frame) {
        setWindowTitle(kFrameTitle + QStringLiteral(" - ") +
                       frame->windowTitle().remove(QStringLiteral("[*]")));
    } else {
        setWindowTitle(kFrameTitle);
    }
    UpdatePageState();
    FollowActiveChart();
}

HelpWindow* CMainFrame::Help() {
    // Created at the first request and without a parent, which makes it a window of its own that
    // does not stay above the frame.
    if (!help_) help_ = new HelpWindow(nullptr);
    return help_;
}

// --- file commands -------------------------------------------------------------------------------

void CMainFrame::OnFileNew() {
    app_.OnFileNew();
}

void CMainFrame::OnFileOpen() {
    // Cancelling gives an empty list, so the loop then does nothing.
    const QStringList files =
        QFileDialog::getOpenFileNames(this, tr("Open"), QString(), tr("QZ Files (*.ast);;All Files (*)"));
    for (const QString& file : files) app_.OpenDocumentFile(file);
}

void CMainFrame::OnFileClose() {
    if (ChartDocument* doc = ActiveDocument()) app_.CloseDocument(*doc);
}

void CMainFrame::OnFileSave() {
    if (ChartDocument* doc = ActiveDocument()) app_.SaveDocument(*doc);
}

void CMainFrame::OnFileSaveAs() {
    if (ChartDocument* doc = ActiveDocument()) app_.SaveDocumentAs(*doc);
}

void CMainFrame::OnExit() {
    close();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // When the documents do not all close, the close event is refused and the frame stays, with
    // nothing saved. The window state is written only once closing is certain.
    if (!app_.CloseAllDocuments()) {
        event->ignore();
        return;
    }
    SaveWindowState();
    // The help window is a separate top-level window; left open, it would remain on screen and
    // keep the application running after the frame is gone.
    if (help_) help_->close();
    event->accept();
}

void CMainFrame::SaveWindowState() {
    QSettings settings;
    settings.setValue(kGeometryKey, saveGeometry());
    settings.setValue(kStateKey, saveState());
    // isVisibleTo asks whether the bar would show if the frame did, so the stored value does not
    // depend on the frame being on screen at this moment.
    settings.setValue(kStatusBarKey, statusBar()->isVisibleTo(this));
}

void CMainFrame::RestoreWindowState() {
    QSettings settings;
    const QByteArray geometry = settings.value(kGeometryKey).toByteArray();
    // restoreGeometry keeps the window on a screen that is there now, and its maximised state.
    if (!geometry.isEmpty()) restoreGeometry(geometry);
    const QByteArray state = settings.value(kStateKey).toByteArray();
    // Needs the toolbar to exist already, because the saved state is matched to it by object name.
    if (!state.isEmpty()) restoreState(state);
    const bool statusBarShown = settings.value(kStatusBarKey, true).toBool();
    statusBar()->setVisible(statusBarShown);
    actions_[kIdViewStatusBar]->setChecked(statusBarShown);
    // The restored state may have hidden the toolbar, so the check mark is set from it. The frame
    // is not shown yet and isVisible would be false in either case; isHidden tells whether the bar
    // itself was hidden.
    actions_[kIdViewToolbar]->setChecked(!toolbar_->isHidden());
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* mime = event->mimeData();
    if (mime->hasUrls()) {
        // One usable URL is enough to accept the drag. dropEvent then tests each URL again and
        // passes over those that are not local files.
        for (const QUrl& url : mime->urls()) {
            if (IsChartFile(url)) {
                event->acceptProposedAction();
                return;
            }
        }
    }
    event->ignore();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    activateWindow();
    for (const QUrl& url : urls) {
        if (IsChartFile(url)) app_.OpenDocumentFile(url.toLocalFile());
    }
}

// --- undo, stepping, animation and the event search --------------------------------------------

void CMainFrame::WatchActiveDocument() {
    ChartDocument* doc = ActiveDocument();
    // Activating the same chart again must not connect a second time, or each change would run the
    // update twice. The connections are also checked, so that a document without them is watched
    // even if the pointer is equal.
    if (doc == watched_ && (doc == nullptr || !watches_.isEmpty())) return;
    for (const QMetaObject::Connection& c : watches_) disconnect(c);
    watches_.clear();
    watched_ = doc;
    if (doc == nullptr) return;
    QUndoStack& stack = doc->UndoStack();
    const auto update = [this] { UpdateMotionState(); };
    // Undo, redo and a save change what the Edit commands offer, and a changed record moves the
    // clock in the time pane. The connections are kept so that they can be cut when another chart
    // becomes active.
    watches_ << connect(&stack, &QUndoStack::indexChanged, this, update)
             << connect(&stack, &QUndoStack::cleanChanged, this, update)
             << connect(doc, &ChartDocument::recordChanged, this, update);
}

// Refreshes what depends on the undo stack, the animation and the moment: the Undo and Redo texts,
// the Play button and the time pane. The pane shows the birth or transit moment, whichever
// lastWhich_ names, on that moment's own offset from UTC.
void CMainFrame::UpdateMotionState() {
    ChartDocument* doc = ActiveDocument();
    QUndoStack* stack = doc ? &doc->UndoStack() : nullptr;
    actions_[kIdUndo]->setEnabled(stack && stack->canUndo());
    actions_[kIdRedo]->setEnabled(stack && stack->canRedo());
    // The text after the tab is the shortcut column of the menu. Replacing the whole text would
    // drop it, so it is written again here.
    actions_[kIdUndo]->setText(stack && stack->canUndo()
                                   ? tr("&Undo %1\tCtrl+Z").arg(stack->undoText())
                                   : QString::fromLatin1(FindCommand(kIdUndo)->menuText));
    actions_[kIdRedo]->setText(stack && stack->canRedo()
                                   ? tr("&Redo %1\tCtrl+Shift+Z").arg(stack->redoText())
                                   : QString::fromLatin1(FindCommand(kIdRedo)->menuText));
    const bool playing = IsPlaying();
    actions_[kIdPlayPause]->setChecked(playing);
    actions_[kIdPlayPause]->setIcon(
        QIcon(playing ? QStringLiteral(":/qz/toolbar/pause.svg") : QStringLiteral(":/qz/toolbar/play.svg")));
    if (timePane_ == nullptr) return;
    if (doc == nullptr) {
        timePane_->clear();
        return;
    }
    const chart::CQZDoc& record = doc->Record();
    const bool birth = lastWhich_ == events::Which::kBirth;
    const chart::MomentData& m = birth ? record.m_natal : record.m_transit;
    QString text =
        QStringLiteral("%1 %2 %3 \u00b7 step %4")
            .arg(birth ? tr("Birth") : tr("Transit"), QString::fromStdString(chart::FormatMomentDate(m)),
                 QString::fromStdString(places::UtcOffsetText(events::OffsetSeconds(record, lastWhich_))),
                 QString::fromLatin1(events::StepName(step_)));
    if (playing) text += tr(" \u00b7 \u25b6 %1/s").arg(rate_);
    timePane_->setText(text);
}

// The single way to change the step, for the chooser as well as the finer and coarser commands. A
// running animation goes on, and its next tick already uses the new step.
void CMainFrame::SetStep(events::StepSize step) {
    step_ = step;
    if (stepChooser_) stepChooser_->setCurrentIndex(static_cast<int>(step));
    QSettings().setValue(kStepKey, static_cast<int>(step));
    UpdateMotionState();
}

void CMainFrame::SetRate(int stepsPerSecond) {
    rate_ = std::clamp(stepsPerSecond, 1, 30);
    if (rateChooser_) {
        // Picks the last listed rate that is not above rate_; the list must be ascending for that
        // to be the nearest one below. With a rate of 15, the entries 1, 2, 5 and 10 pass and 20
        // does not, so index 3 (10/s) is shown while 15 remains in force.
        int best = 0;
        for (int i = 0; i < rateChooser_->count(); ++i) {
            if (rateChooser_->itemData(i).toInt() <= rate_) best = i;
        }
        rateChooser_->setCurrentIndex(best);
    }
    QSettings().setValue(kRateKey, rate_);
    // Integer division gives whole milliseconds: 1000 ms at 1 step a second, 100 at 10, 33 at 30.
    if (IsPlaying()) playTimer_.setInterval(1000 / rate_);
    UpdateMotionState();
}

// Moves the birth or transit moment of the active chart by one step, forward for direction 1 and
// back for -1. Both choices are remembered, and Play then goes on from them: after one step back
// of the birth moment, Play runs the birth moment backwards.
void CMainFrame::StepActive(events::Which which, int direction) {
    ChartDocument* doc = ActiveDocument();
    if (doc == nullptr) return;
    StopPlay();
    lastWhich_ = which;
    lastDirection_ = direction;
    if (!doc->StepMoment(which, step_, direction)) {
        SetStatusMessage(tr(" The moment cannot step past 9999 BC .. AD 9999"));
    }
    UpdateMotionState();
}

// Sets the moment to the present. Play will then move this same moment, but in the direction of
// the last step, which is left unchanged here.
void CMainFrame::NowActive(events::Which which) {
    ChartDocument* doc = ActiveDocument();
    if (doc == nullptr) return;
    StopPlay();
    lastWhich_ = which;
    doc->SetMomentNow(which);
    UpdateMotionState();
}

void CMainFrame::OnUndo() {
    // The animation stops first, or its next tick would change the chart again right after the
    // undo.
    StopPlay();
    if (ChartDocument* doc = ActiveDocument()) doc->UndoStack().undo();
}

void CMainFrame::OnRedo() {
    StopPlay();
    if (ChartDocument* doc = ActiveDocument()) doc->UndoStack().redo();
}

void CMainFrame::OnStepForward() {
    StepActive(events::Which::kTransit, 1);
}

void CMainFrame::OnStepBack() {
    StepActive(events::Which::kTransit, -1);
}

void CMainFrame::OnTransitNow() {
    NowActive(events::Which::kTransit);
}

void CMainFrame::OnBirthStepForward() {
    StepActive(events::Which::kBirth, 1);
}

void CMainFrame::OnBirthStepBack() {
    StepActive(events::Which::kBirth, -1);
}

void CMainFrame::OnBirthNow() {
    NowActive(events::Which::kBirth);
}

void CMainFrame::OnFinerStep() {
    // Stops at the finest size, 0, and does not wrap round; OnCoarserStep does the same at the
    // last size.
    SetStep(static_cast<events::StepSize>(std::max(0, static_cast<int>(step_) - 1)));
}

void CMainFrame::OnCoarserStep() {
    SetStep(static_cast<events::StepSize>(std::min(events::kStepSizeCount - 1, static_cast<int>(step_) + 1)));
}

void CMainFrame::OnPlayPause() {
    if (IsPlaying()) {
        StopPlay();
        return;
    }
    ChartDocument* doc = ActiveDocument();
    if (doc == nullptr) {
        // The action is checkable and has already flipped its own check mark by the time this
        // runs. The update puts it back, since nothing started.
        UpdateMotionState();
        return;
    }
    // The run belongs to this document and not to whichever is active, so it goes on with the same
    // chart when the user turns to another window.
    playing_ = doc;
    // Every tick of one run passes the same number to StepMoment and the next run passes a higher
    // one, which lets the document tell the steps of separate runs apart.
    playRun_ = ++runCount_;
    playTimer_.start(1000 / rate_);
    UpdateMotionState();
}

void CMainFrame::PlayTick() {
    // While a dialog or a report window is open the chart holds still (a dialog may be editing it).
    if (QApplication::activeModalWidget() != nullptr) return;
    // Each step computes and asks every view to repaint; the repaints wait for the event loop, so a
    // slow paint never queues steps up behind it.
    if (!playing_ || !playing_->StepMoment(lastWhich_, step_, lastDirection_, playRun_)) {
        StopPlay();
        return;
    }
    // The time pane shows the active chart, so a run on a chart in the background leaves it alone.
    if (playing_ == ActiveDocument()) UpdateMotionState();
}

// Can be called at any time; without a running timer it does nothing. The timer and playing_ are
// reset before the update, so that Play is drawn in its stopped state.
void CMainFrame::StopPlay() {
    if (!playTimer_.isActive()) return;
    playTimer_.stop();
    playing_ = nullptr;
    UpdateMotionState();
}

// Searches from the transit moment of the active chart and moves the transit to the event found.
// Each outcome is put into words, shown in the message pane and returned to the caller; the result
// is empty only when no chart is active. The query is stored first, so Find Next and Find Previous
// can repeat it even after a search that found nothing.
QString CMainFrame::RunSearch(const events::EventQuery& query, bool forward) {
    lastSearch_ = query;
    ChartDocument* doc = ActiveDocument();
    if (doc == nullptr) return QString();
    StopPlay();
    const chart::CQZDoc& record = doc->Record();
    // Rules out searches that cannot succeed before the slow part starts. Dasa queries and those
    // with a negative body are exempt, since the test is made for a particular body.
    if (query.kind != events::EventKind::kDasa && query.body >= 0 &&
        !events::KindAppliesTo(record, query.kind, query.body)) {
        const QString text = tr("%1 never turns retrograde or direct in this chart's ephemeris.")
                                 .arg(QString::fromLatin1(chart::BodyName(query.body)));
        SetStatusMessage(QLatin1Char(' ') + text);
        return text;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const events::EventSearch search(record);
    const events::Instant from = events::MomentInstant(record, events::Which::kTransit);
    const std::optional<events::Event> found =
        forward ? search.Next(query, from) : search.Previous(query, from);
    QApplication::restoreOverrideCursor();
    if (!found) {
        const QString text =
            tr("No such moment within 300 years %1 the transit.").arg(forward ? tr("after") : tr("before"));
        SetStatusMessage(QLatin1Char(' ') + text);
        return text;
    }
    const QString what = QString::fromStdString(events::DescribeEvent(*found));
    // Set before the move, because a changed record triggers UpdateMotionState, which reads this
    // to choose the moment for the time pane.
    lastWhich_ = events::Which::kTransit;
    if (!doc->MoveTransitTo(found->at, tr("Find: %1").arg(what))) {
        const QString text = tr("%1, but outside 9999 BC .. AD 9999.").arg(what);
        SetStatusMessage(QLatin1Char(' ') + text);
        return text;
    }
    // The date and the offset are read from the record again after the move, so the text gives the
    // moment the chart now holds.
    const QString text =
        tr("%1: %2 %3")
            .arg(what, QString::fromStdString(chart::FormatMomentDate(doc->Record().m_transit)),
                 QString::fromStdString(
                     places::UtcOffsetText(events::OffsetSeconds(doc->Record(), events::Which::kTransit))));
    SetStatusMessage(QLatin1Char(' ') + text);
    UpdateMotionState();
    return text;
}

void CMainFrame::OnFindEvent() {
    if (ActiveDocument() == nullptr) return;
    // The dialog opens with the last query, or with a fixed first one when nothing was searched
    // yet. It gets RunSearch as a callback, so searching from the dialog and repeating from the
    // menu take the same path.
    const events::EventQuery initial =
        lastSearch_.value_or(events::EventQuery{events::EventKind::kNakshatra, 2, 9, -1});
    CFindEvent dialog(
        initial, [this](const events::EventQuery& q, bool forward) { return RunSearch(q, forward); }, this);
    dialog.exec();
}

void CMainFrame::OnFindNext() {
    // With nothing to repeat, the command opens the dialog instead.
    if (!lastSearch_) {
        OnFindEvent();
        return;
    }
    RunSearch(*lastSearch_, true);
}

void CMainFrame::OnFindPrevious() {
    if (!lastSearch_) {
        OnFindEvent();
        return;
    }
    RunSearch(*lastSearch_, false);
}

// --- document commands ---------------------------------------------------------------------------

// The commands that change the chart stop the animation first: each is a change of its own.
void CMainFrame::OnEditChart() {
    StopPlay();
    if (ChartDocument* doc = ActiveDocument()) doc->OnEditChart(this);
}

void CMainFrame::OnEditTransit() {
    StopPlay();
    if (ChartDocument* doc = ActiveDocument()) doc->OnEditTransit(this);
}

void CMainFrame::OnCurrentTransit() {
    StopPlay();
    if (ChartDocument* doc = ActiveDocument()) doc->OnCurrentTransit();
}

void CMainFrame::OnTransitFromBuffer() {
    StopPlay();
    if (ChartDocument* doc = ActiveDocument()) doc->OnTransitFromBuffer(app_.Buffer());
}

void CMainFrame::OnChartToBuffer() {
    if (ChartDocument* doc = ActiveDocument()) doc->OnChartToBuffer(app_.Buffer());
    // The buffer may just have got its first chart, and Transit from Buffer is enabled only here,
    // when the frame state is refreshed.
    UpdateFrameState();
}

// Common path of the reports: build makes the whole text from the active chart's record, and the
// document shows it, as HTML when html is true. The wait cursor covers only the building and is
// taken off before the window opens, where the user needs the normal pointer.
void CMainFrame::RunReport(const std::function<std::string(const chart::CQZDoc&)>& build, bool html) {
    ChartDocument* doc = ActiveDocument();
    if (doc == nullptr) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string text = build(doc->Record());
    QApplication::restoreOverrideCursor();
    doc->ShowReport(text, this, html);
}

void CMainFrame::OnBasicInfo() {
    RunReport(reports::BasicInfoReport);
}

void CMainFrame::OnVimsottariDasa() {
    RunReport(reports::DasaReport);
}

void CMainFrame::OnAstakavarga() {
    RunReport(reports::AstakavargaReport);
}

void CMainFrame::OnAstroSocionic() {
    RunReport(reports::AstroSocionicReport);
}

void CMainFrame::OnLagnaMoonSun() {
    // The reading takes a second argument, which the plain function pointers used for other
    // reports have no room for, so a lambda supplies it.
    RunReport([](const chart::CQZDoc& d) { return reports::LagnaMoonSunReading(d, reports::PlainUpper); });
}

void CMainFrame::OnPlanets() {
    RunReport([](const chart::CQZDoc& d) { return reports::PlanetsReading(d, reports::PlainUpper); });
}

void CMainFrame::OnHomes() {
    RunReport([](const chart::CQZDoc& d) { return reports::HousesReading(d, reports::PlainUpper); });
}

void CMainFrame::OnSocionics() {
    RunReport(reports::SocionicsReport);
}

void CMainFrame::OnTransitReport() {
    RunReport(reports::TransitReport);
}

void CMainFrame::OnCompatibility() {
    RunReport(reports::CompatibilityReport);
}

void CMainFrame::OnAccountHtml() {
    RunReport(reports::HtmlAccount, true);
}

void CMainFrame::OnChartHtml() {
    RunReport(reports::ChartHtmlPage, true);
}

// --- view commands -------------------------------------------------------------------------------

void CMainFrame::OnChartCircle() {
    if (CQZView* view = ActiveView()) view->OnChartCircle();
    // The page command has changed the view only, so the pane and the check marks are brought up
    // to date here. The other page commands do the same.
    UpdatePageState();
}

void CMainFrame::OnChartSquare() {
    if (CQZView* view = ActiveView()) view->OnChartSquare();
    UpdatePageState();
}

void CMainFrame::OnVargas() {
    if (CQZView* view = ActiveView()) view->OnVargas();
    UpdatePageState();
}

void CMainFrame::OnPreviousVargas() {
    if (CQZView* view = ActiveView()) view->OnPreviousVargas();
    UpdatePageState();
}

void CMainFrame::ShowPage(int mode) {
    if (CQZView* view = ActiveView()) view->ShowPage(mode);
    UpdatePageState();
}

void CMainFrame::OnFitPage() {
    if (CQZView* view = ActiveView()) view->FitPage();
}

void CMainFrame::OnFitWidth() {
    if (CQZView* view = ActiveView()) view->FitWidth();
}

void CMainFrame::OnZoomIn() {
    if (CQZView* view = ActiveView()) view->ZoomIn();
}

void CMainFrame::OnZoomOut() {
    if (CQZView* view = ActiveView()) view->ZoomOut();
}

void CMainFrame::OnZoomActual() {
    if (CQZView* view = ActiveView()) view->SetZoom(1.0);
}

void CMainFrame::OnPrint() {
    if (CQZView* view = ActiveView()) PrintWithDialog(app_.Printer(), *view, this);
}

void CMainFrame::OnPrintDirect() {
    if (CQZView* view = ActiveView()) PrintView(app_.Printer(), *view);
}

void CMainFrame::OnPrintPreview() {
    if (CQZView* view = ActiveView()) ShowPrintPreview(app_.Printer(), *view, this);
}

void CMainFrame::OnPrintSetup() {
    // Works without a chart; it passes the same app_.Printer() that the print and preview commands
    // use.
    ShowPrintSetup(app_.Printer(), this);
}

void CMainFrame::OnExportPage() {
    CQZView* view = ActiveView();
    if (view == nullptr) return;
    const QString path = AskExportPath(*view, this);
    // An empty path means that no file was chosen, so the command ends without a message.
    if (path.isEmpty()) return;
    const chart::FileResult result = ExportPage(view->Document().Record(), view->m_nDisplayMode, path);
    if (!result)
        app_.ReportError(tr("The page was not exported.\n\n%1").arg(QString::fromStdString(result.message)));
}

// --- frame commands ------------------------------------------------------------------------------

void CMainFrame::OnViewToolbar() {
    // The toggle goes by isHidden, the bar's own state, and not by the check mark, which the click
    // has already flipped. The next line then sets the mark from what the bar really is.
    toolbar_->setVisible(toolbar_->isHidden());
    actions_[kIdViewToolbar]->setChecked(!toolbar_->isHidden());
}

void CMainFrame::OnViewStatusBar() {
    statusBar()->setVisible(statusBar()->isHidden());
    actions_[kIdViewStatusBar]->setChecked(!statusBar()->isHidden());
}

void CMainFrame::OnEphemerisOptions() {
    OptionsDialog dialog(this);
    dialog.exec();
}

void CMainFrame::OnHomePlace() {
    HomePlaceDialog dialog(this);
    dialog.exec();
}

void CMainFrame::OnNewWindow() {
    if (ChartDocument* doc = ActiveDocument()) app_.OpenNewWindow(*doc);
}

void CMainFrame::OnCascade() {
    // Each window two thirds of the work area, or the size a chart window starts with when that is
    // larger and there is room, leaving room for the windows after it to stand one title bar lower and
    // to the right (at least half the area each way).
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    if (windows.isEmpty()) return;
    const QSize area = mdi_->viewport()->size();
    // Each window stands one title bar lower and further right than the one before, so that its
    // title remains visible; 16 pixels is the least for styles with a very low bar.
    const int step = std::max(16, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first()));
    // The room kept free is limited to ten offsets, so that many windows do not shrink all of
    // them. With three windows and a 24 pixel bar it is 2 * 24 = 48.
    const int offsets = static_cast<int>(std::min<qsizetype>(windows.size() - 1, 10)) * step;
    // For a room of 1200, a start of 830 and offsets of 48, usable is max(800, 830) = 830, which
    // fits within 1152 and stays. For a room of 600, usable is 600, cut to 552 to leave space for
    // the offsets; half the room, 300, is the floor.
    const auto extent = [offsets](int room, int start) {
        const int usable = std::max(room * 2 / 3, std::min(start, room));
        return std::max(std::min(usable, room - offsets), room / 2);
    };
    const int width = extent(area.width(), 830);
    const int height = extent(area.height(), 655);
    // The number of positions before the cascade starts again at the top left. With an area of
    // 1200 by 900 and windows of 830 by 655, the smaller margin is 245, and 245 / 24 + 1 = 11, so
    // the twelfth window is back at offset 0. The outer max keeps the modulo below from dividing
    // by zero.
    const int room = std::max(1, std::min(area.width() - width, area.height() - height) / step + 1);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        // A minimized or maximized window is brought back to its normal state first, so that the
        // geometry set next applies to it as an ordinary window.
        if (window->isMinimized() || window->isMaximized()) window->showNormal();
        const int offset = static_cast<int>(i % room) * step;
        window->setGeometry(offset, offset, width, height);
        window->raise();
    }
    // The loop raised each window in turn and left the last one on top, so the active one is
    // raised again.
    if (QMdiSubWindow* active = mdi_->activeSubWindow()) active->raise();
}

void CMainFrame::OnTile() {
    mdi_->tileSubWindows();
}

void CMainFrame::OnArrangeIcons() {
    // Minimized windows in a row along the bottom of the work area.
    int x = 0;
    // Positions are relative to the viewport, so subtracting a window's height sets its lower edge
    // on the bottom of the work area.
    const int bottom = mdi_->viewport()->height();
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        if (!window->isMinimized()) continue;
        window->move(x, bottom - window->height());
        x += window->width();
    }
}

void CMainFrame::OnHelpTopics() {
    Help()->ShowPage(QStringLiteral("index.html"));
}

void CMainFrame::OnHelp() {
    // The page about what the user is looking at: the active page of a chart, or the contents.
    Help()->ShowPage(ActiveView() ? QStringLiteral("pages.html") : QStringLiteral("index.html"));
}

void CMainFrame::OnContextHelp() {
    // The next click shows the What's This text of the item clicked: those given to the actions in
    // CreateActions, and those of the choosers and status panes.
    QWhatsThis::enterWhatsThisMode();
}

void CMainFrame::OnAbout() {
    AboutDialog dialog(this);
    dialog.exec();
}

}  // namespace qz::app
