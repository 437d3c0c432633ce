// Chart inputs and the undo stack's changes.
#include "app/chart_change.h"

#include "app/chart_document.h"

namespace qz::app {

namespace {

// The id the undo stack merges the steps of one run by.
constexpr int kRunId = 1701;

// Matching on nPlaceIndex alone would not do: coordinates, hemisphere or zone can differ under the
// same index, and that has to count as a change.
bool SamePlace(const chart::PlaceData& a, const chart::PlaceData& b) {
    return a.nPlaceIndex == b.nPlaceIndex && a.nLatDeg == b.nLatDeg && a.nLatMin == b.nLatMin &&
           a.nLonDeg == b.nLonDeg && a.nLonMin == b.nLonMin && a.bWest == b.bWest && a.bSouth == b.bSouth &&
           a.fZone == b.fZone;
}

// Compares the typed date, time, nDst, nLmt and nEra. ChartDocument::Change drops an edit that
// leaves the inputs equal, so a typed field missing here could be edited alone without being
// recomputed or undoable.
bool SameMoment(const chart::MomentData& a, const chart::MomentData& b) {
    return a.nYear == b.nYear && a.nMonth == b.nMonth && a.nDay == b.nDay && a.nHour == b.nHour &&
           a.nMinute == b.nMinute && a.nSecond == b.nSecond && a.nDst == b.nDst && a.nLmt == b.nLmt &&
           a.nEra == b.nEra;
}

}  // namespace

// Of, ApplyTo and operator== walk the same list of members and must stay in step: a new input left
// out of the first two would survive an undo unchanged.
ChartInput ChartInput::Of(const chart::CQZDoc& d) {
    ChartInput in;
    in.natalPlace = d.m_natalPlace;
    in.transitPlace = d.m_transitPlace;
    in.chartNumber = d.m_nChartNumber;
    in.personType = d.m_nPersonType;
    in.gender = d.m_nGender;
    in.place = d.m_strPlace;
    in.secondName = d.m_strSecondName;
    in.name = d.m_strName;
    in.transitName = d.m_strTransitName;
    in.transitPlaceName = d.m_strTransitPlace;
    in.notes = d.m_strNotes;
    in.natal = d.m_natal;
    in.transit = d.m_transit;
    in.periodDays = d.m_dPeriodDays;
    in.created = d.m_tCreated;
    in.ayanamsaType = d.m_nAyanamsaType;
    in.yearType = d.m_nYearType;
    in.extension = d.m_extension;
    return in;
}

// Between this call and the computation that follows it in ChartDocument::Restore, the derived
// members still belong to the previous input.
void ChartInput::ApplyTo(chart::CQZDoc& d) const {
    d.m_natalPlace = natalPlace;
    d.m_transitPlace = transitPlace;
    d.m_nChartNumber = chartNumber;
    d.m_nPersonType = personType;
    d.m_nGender = gender;
    d.m_strPlace = place;
    d.m_strSecondName = secondName;
    d.m_strName = name;
    d.m_strTransitName = transitName;
    d.m_strTransitPlace = transitPlaceName;
    d.m_strNotes = notes;
    d.m_natal = natal;
    d.m_transit = transit;
    d.m_dPeriodDays = periodDays;
    d.m_tCreated = created;
    d.m_nAyanamsaType = ayanamsaType;
    d.m_nYearType = yearType;
    d.m_extension = extension;
}

bool ChartInput::operator==(const ChartInput& o) const {
    return SamePlace(natalPlace, o.natalPlace) && SamePlace(transitPlace, o.transitPlace) &&
           chartNumber == o.chartNumber && personType == o.personType && gender == o.gender &&
           place == o.place && secondName == o.secondName && name == o.name && transitName == o.transitName &&
           transitPlaceName == o.transitPlaceName && notes == o.notes && SameMoment(natal, o.natal) &&
           SameMoment(transit, o.transit) && periodDays == o.periodDays && created == o.created &&
           ayanamsaType == o.ayanamsaType && yearType == o.yearType && extension == o.extension;
}

// The command holds a reference to its document. That is sound because the document owns the undo
// stack, and so the command, as a member.
ChartChange::ChartChange(ChartDocument& document, const QString& text, ChartInput before, ChartInput after,
                         Recompute recompute, int run)
    : document_(document),
      before_(std::move(before)),
      after_(std::move(after)),
      recompute_(recompute),
      run_(run) {
    setText(text);
}

void ChartChange::undo() {
    document_.Restore(before_, recompute_);
}

void ChartChange::redo() {
    // Pushed after the change was made: nothing to do the first time.
    if (firstRedo_) {
        // Cleared once, so a redo that follows an undo does restore after_.
        firstRedo_ = false;
        return;
    }
    document_.Restore(after_, recompute_);
}

// QUndoStack offers a command for merging only when its id equals that of the one before, and -1
// rules merging out. Runs share one id, so mergeWith has to tell them apart by run_.
int ChartChange::id() const {
    return run_ != 0 ? kRunId : -1;
}

// The older command absorbs the newer: before_ stays and after_ moves on. Steps from 10:00 to
// 10:01 and from 10:01 to 10:02 become one change from 10:00 to 10:02.
bool ChartChange::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const ChartChange*>(other);
    if (next == nullptr || next->run_ != run_ || &next->document_ != &document_) return false;
    after_ = next->after_;
    // Only ever widened: once one step of the run needs the whole chart, computing the transit
    // alone would leave the rest stale.
    if (next->recompute_ == Recompute::kChart) recompute_ = Recompute::kChart;
    return true;
}

}  // namespace qz::app
