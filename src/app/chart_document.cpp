// The chart document: file handling, the modified flag, the undo stack, its views and its commands.
#include "app/chart_document.h"

#include <QFileInfo>
#include <QWidget>
#include <algorithm>
#include <ctime>
#include <filesystem>

#include "app/chart_buffer.h"
#include "app/data_edit.h"
#include "app/ext_inter.h"
#include "app/options_dialog.h"
#include "app/qz_view.h"
#include "app/transit_edit.h"
#include "chart/compute.h"
#include "chart/cp1251.h"
#include "chart/status.h"
#include "places/chart_place.h"

namespace qz::app {

namespace {

// Goes through UTF-16 so that the path class converts to the platform's own encoding. A narrow
// string would be read in the active code page on Windows and could spoil non-Latin names.
std::filesystem::path ToPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

}  // namespace

ChartDocument::ChartDocument(QObject* parent) : QObject(parent) {
    // A long animation is one change; the stack keeps the last thousand.
    undo_.setUndoLimit(1000);
    // The stack reports when it leaves or regains its clean index, which is how undoing back to
    // the saved state clears the mark.
    connect(&undo_, &QUndoStack::cleanChanged, this, [this](bool clean) { SetModified(!clean); });
}

void ChartDocument::NewDocument(int untitledNumber, int chartNumber, const chart::HomePlace& home) {
    doc_ = chart::CQZDoc{};
    doc_.NewInputAt(std::time(nullptr), home);
    // The engine and node have to be in the record before ComputeChart, or the chart would be
    // computed with the defaults of an empty record.
    const NewChartEngine engine = DefaultEngine();
    doc_.m_extension.engine = engine.engine;
    doc_.m_extension.node = engine.node;
    doc_.m_nChartNumber = chartNumber;
    chart::ComputeChart(doc_);
    Announce(chart::ChartStatusLine(doc_));
    path_.clear();
    SetTitle(QStringLiteral("QZ%1").arg(untitledNumber));
    undo_.clear();
    SetModified(false);
}

chart::FileResult ChartDocument::Open(const QString& path) {
    chart::FileResult result = chart::LoadChartFile(ToPath(path), doc_);
    if (!result) return result;
    Announce(chart::ChartStatusLine(doc_));
    path_ = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    // The old commands hold inputs of the previous chart; undoing one now would write that chart
    // into the one just opened.
    undo_.clear();
    SetModified(false);
    UpdateAllViews();
    emit recordChanged();
    return result;
}

chart::FileResult ChartDocument::SaveAs(const QString& path) {
    chart::FileResult result = chart::SaveChartFile(ToPath(path), doc_);
    if (!result) return result;
    path_ = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    // Marks the present index as clean without dropping any changes, so undoing past the save
    // marks the chart modified again. SetModified then covers a mark that was set without the
    // stack.
    undo_.setClean();
    SetModified(false);
    return result;
}

// The line arrives in code page 1251, while QString::fromStdString reads UTF-8, hence the
// conversion for the kept copy. SetStatusMessage gets the bytes unconverted.
void ChartDocument::Announce(const std::string& line) {
    statusLine_ = QString::fromStdString(chart::Cp1251ToUtf8(line));
    chart::SetStatusMessage(line);
}

void ChartDocument::SetModified(bool modified) {
    if (modified_ == modified) return;
    modified_ = modified;
    emit modifiedChanged(modified);
}

void ChartDocument::SetTitle(const QString& title) {
    if (title_ == title) return;
    title_ = title;
    emit titleChanged(title);
}

void ChartDocument::UpdateAllViews() {
    for (CQZView* view : views_) view->viewport()->update();
}

// The list does not own the views, so a view must be removed before it is destroyed. Duplicates
// are kept out because CChildFrame numbers titles by position here and takes a count of one as the
// last window.
void ChartDocument::AddView(CQZView* view) {
    if (!views_.contains(view)) views_.append(view);
}

void ChartDocument::RemoveView(CQZView* view) {
    views_.removeAll(view);
    if (views_.isEmpty()) {
        emit lastViewClosed();
    } else {
        emit viewRemoved();
    }
}

// The edit works directly on the live record and nothing is rolled back, so an edit that returns
// false must have left the record as it was.
bool ChartDocument::Change(const QString& text, Recompute recompute,
                           const std::function<bool(chart::CQZDoc&)>& edit, int run) {
    ChartInput before = ChartInput::Of(doc_);
    if (!edit(doc_)) return false;
    ChartInput after = ChartInput::Of(doc_);
    // Catches a dialog accepted without a real difference: no computation and no empty step on the
    // undo stack.
    if (after == before) return false;
    // Has to run here, since the redo that push triggers does nothing the first time. Listeners of
    // recordChanged therefore run before the change is on the stack.
    Recomputed(recompute);
    undo_.push(new ChartChange(*this, text, std::move(before), std::move(after), recompute, run));
    return true;
}

// Pushes nothing, as it is itself called from undo and redo.
void ChartDocument::Restore(const ChartInput& input, Recompute recompute) {
    input.ApplyTo(doc_);
    Recomputed(recompute);
}

// Computes first, then announces, repaints and signals, so that whoever reads the record in
// response finds the new values.
void ChartDocument::Recomputed(Recompute recompute) {
    if (recompute == Recompute::kTransit) {
        chart::ComputeTransit(doc_);
        Announce(chart::kTransitStatusLine);
    } else {
        chart::ComputeChart(doc_);
        Announce(chart::ChartStatusLine(doc_));
    }
    UpdateAllViews();
    emit recordChanged();
}

namespace {

chart::Side SideOf(events::Which which) {
    return which == events::Which::kBirth ? chart::Side::Birth : chart::Side::Transit;
}

// Moving the birth moment alters the whole chart; moving the transit leaves the birth side valid.
Recompute RecomputeOf(events::Which which) {
    return which == events::Which::kBirth ? Recompute::kChart : Recompute::kTransit;
}

QString MomentName(events::Which which) {
    return which == events::Which::kBirth ? QStringLiteral("Birth") : QStringLiteral("Transit");
}

}  // namespace

bool ChartDocument::StepMoment(events::Which which, events::StepSize step, int count, int run) {
    const QString text = QStringLiteral("%1 %2%3").arg(
        MomentName(which), count < 0 ? QStringLiteral("\u2212") : QStringLiteral("+"),
        QString::fromLatin1(events::StepName(step)));
    // Capturing by reference is sound because Change runs the edit before it returns.
    return Change(
        text, RecomputeOf(which),
        [&](chart::CQZDoc& d) {
            return events::StepMoment(d, which, step, count, places::ZoneHistoryOf(d, SideOf(which)));
        },
        run);
}

bool ChartDocument::SetMomentNow(events::Which which) {
    const events::Instant now = events::Now();
    return Change(MomentName(which) + QStringLiteral(" Now"), RecomputeOf(which), [&](chart::CQZDoc& d) {
        return events::SetMomentInstant(d, which, now, places::ZoneHistoryOf(d, SideOf(which)));
    });
}

bool ChartDocument::MoveTransitTo(events::Instant at, const QString& text) {
    return Change(text, Recompute::kTransit, [&](chart::CQZDoc& d) {
        return events::SetMomentInstant(d, events::Which::kTransit, at,
                                        places::ZoneHistoryOf(d, chart::Side::Transit));
    });
}

void ChartDocument::OnEditChart(QWidget* parent) {
    Change(QStringLiteral("Edit Chart"), Recompute::kChart, [parent](chart::CQZDoc& d) {
        CDataEdit dialog(d, parent);
        return dialog.exec() == QDialog::Accepted;
    });
}

void ChartDocument::OnEditTransit(QWidget* parent) {
    Change(QStringLiteral("Edit Transit"), Recompute::kTransit, [parent](chart::CQZDoc& d) {
        CDataTranEdit dialog(d, parent);
        return dialog.exec() == QDialog::Accepted;
    });
}

void ChartDocument::OnCurrentTransit() {
    // The edit can return true without checking, since Change itself compares the inputs and drops
    // a transit that came out the same.
    Change(QStringLiteral("Current Transit"), Recompute::kTransit, [](chart::CQZDoc& d) {
        SetCurrentTransit(d, HomePlaceSetting());
        return true;
    });
}

void ChartDocument::OnChartToBuffer(ChartBuffer& buffer) {
    buffer.Store(doc_);
    statusLine_ = QString::fromStdString(chart::Cp1251ToUtf8(ChartBuffer::StoreMessage(doc_)));
}

void ChartDocument::OnTransitFromBuffer(const ChartBuffer& buffer) {
    if (buffer.IsEmpty()) return;
    const bool changed =
        Change(QStringLiteral("Transit from Bufer"), Recompute::kTransit, [&](chart::CQZDoc& d) {
            buffer.ApplyToTransit(d);
            return true;
        });
    // Without a change the earlier status line stays. After one, the buffer's message replaces the
    // line that Recomputed has just announced.
    if (!changed) return;
    ChartBuffer::AnnounceTransit(doc_);
    statusLine_ = QString::fromStdString(chart::Cp1251ToUtf8(ChartBuffer::TransitMessage(doc_)));
}

void ChartDocument::ShowReport(const std::string& text, QWidget* parent, bool html) {
    CExtInter window(text, parent, html ? CExtInter::Kind::Html : CExtInter::Kind::Text);
    if (window.exec() == QDialog::Accepted) UpdateAllViews();
}

}  // namespace qz::app
