// Undo and redo of a chart's changes: the input members of the record before and after each change
// (an edit in a dialog, a transit command, a step of a moment), which the record takes back and then
// recomputes, the transit alone when only it moved.
#pragma once

#include <QUndoCommand>
#include <cstdint>
#include <string>

#include "chart/extension.h"
#include "chart/moment.h"
#include "chart/qzdoc.h"

namespace qz::app {

class ChartDocument;

// The input members of a chart record: what a chart file holds, and all a computation starts from.
struct ChartInput {
    chart::PlaceData natalPlace, transitPlace;
    int chartNumber = 0, personType = 0, gender = 0;
    std::string place, secondName, name, transitName, transitPlaceName, notes;
    chart::MomentData natal, transit;
    double periodDays = 0.0;
    std::int64_t created = 0;
    int ayanamsaType = 0, yearType = 0;
    chart::ChartExtension extension;

    static ChartInput Of(const chart::CQZDoc& doc);
    // Writes the input members back; the derived members are left for the computation.
    void ApplyTo(chart::CQZDoc& doc) const;
    // The same input: every typed value alike (the derived zone, MJD and weekday of the moments aside).
    bool operator==(const ChartInput& other) const;
};

// What a change needs computed again.
enum class Recompute { kTransit, kChart };

// One change of a chart as the undo stack keeps it. Changes of one run (the steps of an animation) merge
// into one: undo takes the whole run back.
class ChartChange : public QUndoCommand {
  public:
    // A change already made to the document's record: the first redo (which the stack runs on push)
    // leaves it as it is. run 0: a change of its own.
    ChartChange(ChartDocument& document, const QString& text, ChartInput before, ChartInput after,
                Recompute recompute, int run);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

  private:
    ChartDocument& document_;
    ChartInput before_, after_;
    Recompute recompute_;
    int run_;
    bool firstRedo_ = true;  // the stack redoes on push what is already done
};

}  // namespace qz::app
