// The chart data dialog "Chart Data Edit": every input member of a chart record (names, birth moment,
// birth place from the 60-place table or typed, gender, type, notes, ayanamsa, year type, ephemeris and
// node, chart number),
// validated on OK. Also the pieces the transit dialog shares with it: the place controls and the check
// of the controls' values.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "chart/fields.h"
#include "chart/moment.h"
#include "chart/qzdoc.h"

class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;

namespace qz::app {

namespace entry {

// Record texts (code page 1251) to and from widget texts.
QString FromRecord(const std::string& cp1251);
std::string ToRecord(const QString& text);

// Checks the controls of a dialog one after the other when OK is pressed, by the rules of the chart's
// fields (chart/fields.h). The first control whose value is bad gets a message naming its field and the
// focus; every later check then fails quietly, so the caller can read all controls in their order and
// write the record only when Ok() is still true.
class FieldCheck {
  public:
    explicit FieldCheck(QWidget* dialog) : dialog_(dialog) {}
    bool Ok() const { return ok_; }

    // A whole number within the rule's range typed into an edit box (blanks around it allowed).
    long long Whole(QLineEdit* edit, chart::FieldId field, const chart::ValueRule& rule);
    // A zone as the zone field reads it (chart::ParseField's reader), at a place on the given side of
    // Greenwich: returns its hours east.
    double Zone(QLineEdit* edit, bool west);
    // A text of at most the rule's characters as the record holds it (code page 1251, line breaks as
    // "\r\n"); returns the record's form.
    std::string Text(QLineEdit* edit, chart::FieldId field, const chart::ValueRule& rule);
    std::string Text(QPlainTextEdit* edit, chart::FieldId field, const chart::ValueRule& rule);
    // The index of the chosen item of a field's list, or of another list named by title.
    int Index(QComboBox* list, chart::FieldId field);
    int Index(QComboBox* list, std::string_view title);
    // A rule between fields: unless good, the message names the field and the control gets the focus.
    void Require(bool good, QWidget* control, chart::FieldId field, const std::string& what);

  private:
    void Fail(QWidget* control, std::string_view title, const std::string& what);
    std::string CheckedText(QWidget* control, const QString& text, chart::FieldId field,
                            const chart::ValueRule& rule);

    QWidget* dialog_;
    bool ok_ = true;
};

// The place part of both entry dialogs: the editable list of the 60 places, zone, latitude, longitude
// and their hemispheres. Choosing a row fills the coordinates and the zone; the other controls of the
// dialog keep what was typed into them.
class PlaceControls {
  public:
    // Creates the controls in rows firstRow.. of grid (four columns), owned by parent.
    void Build(QWidget* parent, QGridLayout* grid, int firstRow);
    // The place index selects a row; -1 puts the name into the list's edit field. The zone (hours east)
    // is shown without a sign on the longitude's side of Greenwich, with one on the other: 5 at a
    // western longitude is New York's -5, +1 there is Madrid's.
    void Load(const chart::PlaceData& place, double zoneEast, const std::string& name);
    // Reads, in the order place, zone, latitude, N/S, longitude, E/W, into place (index -1, the place
    // is now whatever the controls hold; its fZone is left to the caller), zoneEast (hours east: an
    // unsigned zone takes the side of the chosen E/W) and name (the chosen row's name or the typed
    // text).
    void Read(FieldCheck& check, chart::PlaceData& place, double& zoneEast, std::string& name) const;

    // What the atlas fills in: the place text (a typed name, no row of the list) and the coordinates,
    // and the zone (hours east) on its own.
    void SetPlace(const chart::PlaceData& place, const QString& name);
    void SetZone(double zoneEast);
    // The coordinates as typed, without messages; false while one is not a number of its range.
    bool ReadCoordinates(chart::PlaceData& place) const;

    // Called when the user (not the program) chooses a row of the list, edits a coordinate or its
    // hemisphere, or edits the zone.
    std::function<void()> onRowChosen;
    std::function<void()> onCoordinatesEdited;
    std::function<void()> onZoneEdited;

    QComboBox* list() const { return list_; }

  private:
    void ApplyRow(int row);

    QComboBox* list_ = nullptr;
    QLineEdit* zone_ = nullptr;
    QLineEdit* latDeg_ = nullptr;
    QLineEdit* latMin_ = nullptr;
    QComboBox* northSouth_ = nullptr;
    QLineEdit* lonDeg_ = nullptr;
    QLineEdit* lonMin_ = nullptr;
    QComboBox* eastWest_ = nullptr;
};

// The date and time part of both entry dialogs: the groups "Date: DD.MM.YYYY" (day, month, year, era)
// and "Time" (hour, minute, second).
class ClockControls {
  public:
    // Creates the two groups, owned by parent.
    void Build(QWidget* parent, QGroupBox*& dateGroup, QGroupBox*& timeGroup);
    void Load(const chart::MomentData& moment);
    // Reads day, month, year, era, hour, minute and second, in this order, into moment.
    void Read(FieldCheck& check, chart::MomentData& moment) const;
    // The same without messages; false while one is not a number of its range.
    bool ReadQuietly(chart::MomentData& moment) const;

    // Called when the user edits any part of the date or the time.
    std::function<void()> onEdited;

  private:
    QLineEdit* day_ = nullptr;
    QLineEdit* month_ = nullptr;
    QLineEdit* year_ = nullptr;
    QComboBox* era_ = nullptr;
    QLineEdit* hour_ = nullptr;
    QLineEdit* minute_ = nullptr;
    QLineEdit* second_ = nullptr;
};

// Helpers that make the dialogs' controls.
QLineEdit* NewNumberEdit(QWidget* parent, const char* objectName, int digits);
QComboBox* NewList(QWidget* parent, const char* objectName, std::initializer_list<const char*> items);
// The list of a field's items.
QComboBox* NewList(QWidget* parent, const char* objectName, chart::FieldId field);
// A list's index from the record, or no selection when the record holds a value the list lacks.
void SetIndex(QComboBox* list, int index);
// A group holding one number edit box, which is returned in edit.
QGroupBox* NewNumberGroup(QWidget* parent, const char* title, const char* objectName, int digits,
                          QLineEdit*& edit);
// The OK and Cancel buttons of an entry dialog, wired to its accept and reject.
QDialogButtonBox* NewOkCancel(QDialog* dialog);

class AtlasControls;

}  // namespace entry

class CDataEdit : public QDialog {
    Q_OBJECT
  public:
    // The dialog filled from doc's input members. exec(): on OK every control was validated and the
    // input members written into doc; on Cancel doc is untouched. The caller then runs ComputeChart,
    // marks the document modified and redraws.
    CDataEdit(chart::CQZDoc& doc, QWidget* parent);

    void accept() override;

  private:
    void Load();

    chart::CQZDoc& doc_;
    QLineEdit* name_;
    QLineEdit* secondName_;
    entry::ClockControls when_;
    QComboBox* country_;
    entry::PlaceControls place_;
    QComboBox* dst_;
    QComboBox* clock_;
    entry::AtlasControls* atlas_;
    QComboBox* gender_;
    QComboBox* type_;
    QPlainTextEdit* notes_;
    QComboBox* ayanamsa_;
    QComboBox* yearType_;
    QComboBox* engine_;
    QComboBox* node_;
    QLineEdit* chartNumber_;
};

}  // namespace qz::app
