// The transit dialog "Transit Data Edit" and the "Current Transit" command: the second moment and place
// of a chart, for which the transit positions are computed. The natal data are never touched here.
#pragma once

#include <QDialog>
#include <ctime>

#include "app/data_edit.h"
#include "chart/qzdoc.h"
#include "events/solar_return.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace qz::app {

// Titles of the transit by the dialog's transit type.
inline constexpr const char* kDateTimeTransitTitle = "Date-Time Transit";
inline constexpr const char* kSolarReturnTitle = events::kSolarReturnTitle;

class CDataTranEdit : public QDialog {
    Q_OBJECT
  public:
    // The dialog filled from doc's transit members. exec(): on OK every control was validated and the
    // transit members (moment, place, place name, period, title by the transit type) written into doc;
    // on Cancel doc is untouched. The caller then runs ComputeTransit, marks modified and redraws.
    // With the type "Solar Return (Varshaphal)" the dialog asks for a year instead of the date and time,
    // and the transit moment becomes the instant of that year at which the Sun's sidereal longitude
    // returns to the computed natal Sun's, read on the transit place's clock.
    CDataTranEdit(chart::CQZDoc& doc, QWidget* parent);

    void accept() override;

  private:
    void Load();
    // Reads every control through check; with write, and when all passed, stores them into doc (with
    // the solar return's type, the moment found for the year).
    bool ReadControls(entry::FieldCheck& check, bool write);
    // The date and time, or the year of the solar return, as the type asks.
    void ShowType(int type);

    chart::CQZDoc& doc_;
    entry::ClockControls when_;
    QComboBox* region_;
    entry::PlaceControls place_;
    QComboBox* dst_;
    QComboBox* clock_;
    entry::AtlasControls* atlas_;
    QComboBox* transitType_;
    QLineEdit* returnYear_;
    QComboBox* returnEra_;
    QGroupBox* dateGroup_;
    QGroupBox* timeGroup_;
    QLineEdit* period_;
};

// "Current Transit": the transit becomes the present moment at the home place (by default Vladivostok,
// 43°08' N 131°54' E, zone 10, place row 2; no atlas place), titled "Current Transit", for 30 days.
// The moment is the system clock's instant read as the transit's clock at that place (its zone, an
// hour more with the transit's DST, or local mean time with its LMT setting, which both stay). The
// caller then runs ComputeTransit, marks modified, redraws.
void SetCurrentTransit(chart::CQZDoc& doc, const chart::HomePlace& home = chart::HomePlace{});
// The same for a given instant (seconds since 1970 UTC).
void SetCurrentTransitAt(chart::CQZDoc& doc, std::time_t now,
                         const chart::HomePlace& home = chart::HomePlace{});

}  // namespace qz::app
