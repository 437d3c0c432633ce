// The exchange buffer: the birth moment, place and name of one chart, kept by the application for the
// run of the program so that another chart (or the same one) can take them as its transit.
#pragma once

#include <string>

#include "chart/moment.h"
#include "chart/qzdoc.h"

namespace qz::app {

class ChartBuffer {
  public:
    // "Chart to Bufer": copies the chart's natal place (its zone as hours east, whichever way the chart
    // reads zones), its atlas place and zone name, and moment whole, takes "name second name" as
    // the title and shows " Copy to Bufer: <date time>  <place>" in the status bar. The chart is not
    // changed.
    void Store(const chart::CQZDoc& doc);

    // True until the first Store: "Transit from Bufer" stays disabled, so a zeroed moment never
    // reaches the transit computation.
    bool IsEmpty() const { return !filled_; }

    // "Transit from Bufer", first half: copies the place (with its atlas link) and moment blocks whole
    // into the transit,
    // sets the transit title to the buffer's title and the period to 30 days; the transit place name
    // keeps its text. Does nothing while the buffer is empty. The caller then runs ComputeTransit,
    // calls AnnounceTransit (the computation writes its own status line, which this one replaces),
    // marks the document modified and redraws.
    void ApplyToTransit(chart::CQZDoc& doc) const;

    // Shows " Transit from Bufer: <date time> <place>" of the chart's (computed) transit.
    static void AnnounceTransit(const chart::CQZDoc& doc);

    // The status lines themselves.
    static std::string StoreMessage(const chart::CQZDoc& doc);
    static std::string TransitMessage(const chart::CQZDoc& doc);

    const chart::PlaceData& Place() const { return place_; }
    const chart::MomentData& Moment() const { return moment_; }
    const std::string& Title() const { return title_; }

  private:
    // All zero at program start, as the first Store finds them.
    chart::PlaceData place_{0, 0, 0, 0, 0, 0, 0, 0.0f};
    chart::MomentData moment_{0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0, 0, 0};
    chart::AtlasLink link_;
    std::string title_;
    bool filled_ = false;
};

}  // namespace qz::app
