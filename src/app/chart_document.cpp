// The chart document: file handling, the modified flag, its views and its commands.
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
#include "chart/translate.h"

namespace qz::app {

namespace {

std::filesystem::path ToPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

// The status line after a transit was computed, in the interface's language (code page 1251, as the
// status line carries it).
std::string TransitStatusLine() {
    return chart::Utf8ToCp1251(chart::Translate("Status", chart::kTransitStatusLine));
}

}  // namespace

ChartDocument::ChartDocument(QObject* parent) : QObject(parent) {}

void ChartDocument::NewDocument(int untitledNumber, int chartNumber, const chart::HomePlace& home) {
    doc_ = chart::CQZDoc{};
    doc_.NewInputAt(std::time(nullptr), home);
    const NewChartEngine engine = DefaultEngine();
    doc_.m_extension.engine = engine.engine;
    doc_.m_extension.node = engine.node;
    doc_.m_nChartNumber = chartNumber;
    chart::ComputeChart(doc_);
    Announce(chart::ChartStatusLine(doc_));
    path_.clear();
    SetTitle(QStringLiteral("QZ%1").arg(untitledNumber));
    SetModified(false);
}

chart::FileResult ChartDocument::Open(const QString& path) {
    chart::FileResult result = chart::LoadChartFile(ToPath(path), doc_);
    if (!result) return result;
    Announce(chart::ChartStatusLine(doc_));
    path_ = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    SetModified(false);
    UpdateAllViews();
    return result;
}

chart::FileResult ChartDocument::SaveAs(const QString& path) {
    chart::FileResult result = chart::SaveChartFile(ToPath(path), doc_);
    if (!result) return result;
    path_ = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    SetModified(false);
    return result;
}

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

void ChartDocument::OnEditChart(QWidget* parent) {
    CDataEdit dialog(doc_, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    chart::ComputeChart(doc_);
    Announce(chart::ChartStatusLine(doc_));
    SetModified(true);
    UpdateAllViews();
}

void ChartDocument::OnEditTransit(QWidget* parent) {
    CDataTranEdit dialog(doc_, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    chart::ComputeTransit(doc_);
    Announce(TransitStatusLine());
    SetModified(true);
    UpdateAllViews();
}

void ChartDocument::OnCurrentTransit() {
    SetCurrentTransit(doc_, HomePlaceSetting());
    chart::ComputeTransit(doc_);
    Announce(TransitStatusLine());
    SetModified(true);
    UpdateAllViews();
}

void ChartDocument::OnChartToBuffer(ChartBuffer& buffer) {
    buffer.Store(doc_);
    statusLine_ = QString::fromStdString(chart::Cp1251ToUtf8(ChartBuffer::StoreMessage(doc_)));
}

void ChartDocument::OnTransitFromBuffer(const ChartBuffer& buffer) {
    if (buffer.IsEmpty()) return;
    buffer.ApplyToTransit(doc_);
    chart::ComputeTransit(doc_);
    ChartBuffer::AnnounceTransit(doc_);
    statusLine_ = QString::fromStdString(chart::Cp1251ToUtf8(ChartBuffer::TransitMessage(doc_)));
    SetModified(true);
    UpdateAllViews();
}

void ChartDocument::ShowReport(const std::string& text, QWidget* parent, bool html) {
    CExtInter window(text, parent, html ? CExtInter::Kind::Html : CExtInter::Kind::Text);
    if (window.exec() == QDialog::Accepted) UpdateAllViews();
}

}  // namespace qz::app
