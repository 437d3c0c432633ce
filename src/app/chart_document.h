// The chart document of the desktop program: one chart record, its file name, its modified flag, the
// undo stack of its changes and the views that show it. Every view reads the record; the document's
// commands change it, each change one step of the undo stack.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>

#include "app/chart_change.h"
#include "chart/chartfile.h"
#include "chart/qzdoc.h"
#include "events/clock.h"

class QWidget;

namespace qz::app {

class CQZView;
class ChartBuffer;

class ChartDocument : public QObject {
    Q_OBJECT

  public:
    explicit ChartDocument(QObject* parent = nullptr);

    chart::CQZDoc& Record() { return doc_; }
    const chart::CQZDoc& Record() const { return doc_; }

    // A new chart: the defaults and the present moment at the home place, with the chart number given,
    // computed. `untitledNumber` names it "QZ<n>".
    void NewDocument(int untitledNumber, int chartNumber = 1,
                     const chart::HomePlace& home = chart::HomePlace{});
    // Reads and computes a chart file. On failure the record is left as it was.
    chart::FileResult Open(const QString& path);
    // Writes the chart file; on success the document takes the path as its name and is unmodified.
    chart::FileResult SaveAs(const QString& path);

    // The full path of the chart file; empty for a chart never saved.
    QString FilePath() const { return path_; }
    // The name shown in window titles: the file name, or "QZ1", "QZ2", ... for a new chart.
    QString Title() const { return title_; }

    // The last status line of this chart, shown again when its window becomes the active one.
    const QString& StatusLine() const { return statusLine_; }
    void SetStatusLine(const QString& line) { statusLine_ = line; }

    // Modified: changed since it was opened, made or saved. Undoing and redoing back to that state
    // clears the mark again (the undo stack's clean state).
    bool IsModified() const { return modified_; }
    void SetModified(bool modified);

    // The changes of the chart, for Undo and Redo.
    QUndoStack& UndoStack() { return undo_; }

    // One change of the chart: edit changes the record (and returns false when it did not, or was
    // cancelled); when its input then differs from before, the record is computed again (the transit
    // alone for Recompute::kTransit), the views redraw and the change goes onto the undo stack, named
    // text. Changes with the same non-zero run merge into one. True when the chart changed.
    bool Change(const QString& text, Recompute recompute, const std::function<bool(chart::CQZDoc&)>& edit,
                int run = 0);
    // The undo stack's way back: the record takes an input and is computed again.
    void Restore(const ChartInput& input, Recompute recompute);

    // Moves the birth moment or the transit by `count` steps (chart by chart the zone's history of an
    // atlas place), to the present instant, or the transit to an instant; one change each. False when
    // the moment would leave the years a chart records (the chart is then unchanged).
    bool StepMoment(events::Which which, events::StepSize step, int count, int run = 0);
    bool SetMomentNow(events::Which which);
    bool MoveTransitTo(events::Instant at, const QString& text);

    // Every view of the document repaints.
    void UpdateAllViews();

    void AddView(CQZView* view);
    void RemoveView(CQZView* view);
    const QList<CQZView*>& Views() const { return views_; }

    // The document's commands. Dialogs and report windows open over `parent`.
    void OnEditChart(QWidget* parent);
    void OnEditTransit(QWidget* parent);
    void OnCurrentTransit();
    void OnChartToBuffer(ChartBuffer& buffer);
    void OnTransitFromBuffer(const ChartBuffer& buffer);
    // The report command pattern: the text in the report window (rendered when html); OK redraws the
    // views.
    void ShowReport(const std::string& text, QWidget* parent, bool html = false);

  signals:
    void modifiedChanged(bool modified);
    // The record changed: a change, an undo or a redo.
    void recordChanged();
    void titleChanged(const QString& title);
    // A view has gone and others remain (their window titles renumber).
    void viewRemoved();
    // The last view has gone: the document closes.
    void lastViewClosed();

  private:
    void SetTitle(const QString& title);
    // Shows a status line (code page 1251) and keeps it as this chart's.
    void Announce(const std::string& line);
    // The computation after a change, its status line, and the redraw.
    void Recomputed(Recompute recompute);

    chart::CQZDoc doc_;
    QUndoStack undo_;
    QString path_;
    QString title_;
    bool modified_ = false;
    QString statusLine_;
    QList<CQZView*> views_;
};

}  // namespace qz::app
