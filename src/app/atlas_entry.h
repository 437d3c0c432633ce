// The world atlas in both entry dialogs: a place search with completion that fills the place, its
// coordinates and its clock for the entered date and time, keeps that clock up to date while the date or
// time changes, asks about clock readings that did not exist or happened twice, and offers the zone of
// the nearest atlas place for typed coordinates.
#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "app/data_edit.h"
#include "chart/extension.h"
#include "chart/moment.h"
#include "places/atlas.h"
#include "places/chart_place.h"

class QComboBox;
class QCompleter;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QWidget;

namespace qz::app::entry {

// The atlas the dialogs search, opened once for the whole program; nullptr when it cannot be opened.
const places::Atlas* SharedAtlas();
// Why SharedAtlas() is nullptr ("no atlas database there: /usr/share/qz/places.db").
QString SharedAtlasProblem();
// Opens the atlas at path for the rest of the program (tests choose their own, or none with "").
void UseAtlasAt(const std::string& path);

// The search starts from this many typed characters.
inline constexpr int kSearchFromCharacters = 3;

class AtlasControls : public QObject {
    Q_OBJECT
  public:
    // Creates the search field (in searchRow), the line that says what the atlas and the zone database
    // gave (infoRow) and the nearest-place button (infoRow + 1) in grid, four columns wide, and ties them
    // to the dialog's place, date and time, daylight saving and clock controls. Without an atlas there
    // is no search field or button, and the line says so.
    AtlasControls(QWidget* parent, QGridLayout* grid, int searchRow, int infoRow, PlaceControls& place,
                  ClockControls& clock, QComboBox* dst, QComboBox* lmt);

    // The chart's link for the place shown (empty: typed or from the table of 60), with the moment,
    // place and zone (hours east) the record holds.
    void Load(const chart::AtlasLink& link, const chart::MomentData& moment, const chart::PlaceData& place,
              double zoneEast);

    // On OK, with the values read and checked: the clock of an atlas zone for the moment. A reading that
    // happened twice is asked about (unless it was answered for this reading already); for one that did
    // not exist the nearest readings are offered, and the one taken becomes the moment's time. Writes
    // zoneEast, dst and lmt; false when the user went back to the dialog.
    bool Resolve(chart::MomentData& moment, const chart::PlaceData& place, double& zoneEast, int& dst,
                 int& lmt);

    // The link to store with the chart.
    const chart::AtlasLink& Link() const { return link_; }

    // The places the completion offers now, best first.
    const std::vector<places::Place>& Offered() const { return offered_; }
    // Takes an offered place, as choosing it from the completion does.
    void Choose(int index);

  private:
    void Search(const QString& text);
    // Says what the zone database gives for the moment and place typed; with apply, also puts it into
    // the zone, daylight saving and clock controls.
    void UpdateClock(bool apply);
    void NearestZone();
    void Say(const QString& text);
    std::optional<places::Repeated> AskRepeated(const places::OffsetResult& r, const chart::MomentData& m);
    std::optional<places::LocalTime> AskGap(const places::OffsetResult& r, const chart::MomentData& m);

    QWidget* parent_;
    PlaceControls& place_;
    ClockControls& clock_;
    QComboBox* dst_;
    QComboBox* lmt_;
    QLineEdit* search_ = nullptr;
    QCompleter* completer_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QLabel* info_ = nullptr;
    QPushButton* nearest_ = nullptr;
    std::vector<places::Place> offered_;
    chart::AtlasLink link_;
    QString idle_;        // what the line says with no atlas place: why there is no search, or nothing
    QString placeLabel_;  // what the place is, for the line: "London, England, United Kingdom"
    // A reading that happened twice and the answer for it, so that it is asked once.
    std::optional<places::LocalTime> answeredFor_;
    places::Repeated answer_ = places::Repeated::first;
};

}  // namespace qz::app::entry
