// The exchange buffer between charts.
#include "app/chart_buffer.h"

#include <QCoreApplication>

#include "chart/cp1251.h"
#include "chart/format.h"
#include "chart/status.h"

namespace qz::app {

void ChartBuffer::Store(const chart::CQZDoc& doc) {
    place_ = doc.m_natalPlace;
    place_.fZone = doc.ZoneEast(doc.m_natalPlace);  // signed: the other chart may read zones otherwise
    moment_ = doc.m_natal;
    link_ = doc.m_extension.natalAtlas;
    title_ = doc.m_strName + " " + doc.m_strSecondName;
    filled_ = true;
    chart::SetStatusMessage(StoreMessage(doc));
}

void ChartBuffer::ApplyToTransit(chart::CQZDoc& doc) const {
    if (!filled_) return;
    doc.m_transitPlace = place_;
    doc.SetZoneEast(doc.m_transitPlace, place_.fZone);
    doc.m_transit = moment_;
    doc.m_extension.transitAtlas = link_;  // the same moment and place: the zone name still holds
    doc.m_strTransitName = title_;
    doc.m_dPeriodDays = 30.0;
}

void ChartBuffer::AnnounceTransit(const chart::CQZDoc& doc) {
    chart::SetStatusMessage(TransitMessage(doc));
}

namespace {

// A status message of the buffer in code page 1251, as the status line carries them: the words in the
// interface's language, then the date and place as the chart formats them. Built piecewise: GCC 12
// warns falsely on chained operator+ of strings here.
std::string BufferMessage(const char* words, const std::string& date, const char* gap,
                          const std::string& place) {
    std::string message =
        chart::Utf8ToCp1251(QCoreApplication::translate("ChartBuffer", words).toStdString());
    message += date;
    message += gap;
    message += place;
    return message;
}

}  // namespace

std::string ChartBuffer::StoreMessage(const chart::CQZDoc& doc) {
    return BufferMessage(QT_TRANSLATE_NOOP("ChartBuffer", " Copy to Bufer: "), doc.FormatNatalDate(), "  ",
                         doc.FormatNatalPlace());
}

std::string ChartBuffer::TransitMessage(const chart::CQZDoc& doc) {
    return BufferMessage(QT_TRANSLATE_NOOP("ChartBuffer", " Transit from Bufer: "), doc.FormatTransitDate(),
                         " ", doc.FormatTransitPlace());
}

}  // namespace qz::app
