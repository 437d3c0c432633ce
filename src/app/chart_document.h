// The chart document of the desktop program: one chart record, its file name, its modified flag and
// the views that show it. Every view reads the record; the document's commands change it.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "chart/chartfile.h"
#include "chart/qzdoc.h"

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

    bool IsModified() const { return modified_; }
    void SetModified(bool modified);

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
    void titleChanged(const QString& title);
    // A view has gone and others remain (their window titles renumber).
    void viewRemoved();
    // The last view has gone: the document closes.
    void lastViewClosed();

  private:
    void SetTitle(const QString& title);
    // Shows a status line (code page 1251) and keeps it as this chart's.
    void Announce(const std::string& line);

    chart::CQZDoc doc_;
    QString path_;
    QString title_;
    bool modified_ = false;
    QString statusLine_;
    QList<CQZView*> views_;
};

}  // namespace qz::app
