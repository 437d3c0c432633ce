// The chart data dialog "Chart Data Edit": every input member of a chart record (names, birth moment,
// birth place from the 60-place table or typed, gender, type, notes, ayanamsa, year type, ephemeris and
// node, chart number), checked as it is typed and validated on OK. Also the pieces the other entry
// dialogs share with it: the place and clock controls, the checks of the controls' values, the line
// that shows the first problem while typing, and the dialogs' What's This texts.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "chart/fields.h"
#include "chart/moment.h"
#include "chart/qzdoc.h"

class QAbstractButton;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qz::app {

namespace entry {

// The dialogs' own texts, in the context "Entry": Texts::tr("Zone:"). Texts given to the helpers
// below as const char* are marked with QT_TRANSLATE_NOOP("Entry", ...) and translated there.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(Entry)
};

// An item of a field's list (chart/fields.h) in the interface's language.
QString FieldItem(const std::string& item);

// Record texts (code page 1251) to and from widget texts.
QString FromRecord(const std::string& cp1251);
std::string ToRecord(const QString& text);

// Checks the controls of a dialog one after the other, by the rules of the chart's fields
// (chart/fields.h). On OK the first control whose value is bad gets a message naming it and the focus;
// a quiet check (made while the user types) only keeps that message. Every later check then fails
// quietly, so the caller can read all controls in their order and write the record only when Ok() is
// still true.
class FieldCheck {
  public:
    explicit FieldCheck(QWidget* dialog, bool quiet = false) : dialog_(dialog), quiet_(quiet) {}
    bool Ok() const { return ok_; }
    bool Quiet() const { return quiet_; }
    // The first problem found, "Day: enter a whole number from 1 to 31."; empty while Ok().
    const QString& Message() const { return message_; }

    // A whole number within the rule's range typed into an edit box (blanks around it allowed). The
    // message names the control by its accessible name ("Day"), else by the field's title.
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
    // The same with the control's own name ("Place").
    void Require(bool good, QWidget* control, std::string_view title, const std::string& what);

  private:
    void Fail(QWidget* control, std::string_view title, const std::string& what);
    std::string CheckedText(QWidget* control, const QString& text, chart::FieldId field,
                            const chart::ValueRule& rule);

    QWidget* dialog_;
    bool quiet_;
    bool ok_ = true;
    QString message_;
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
    // text). A name typed here that is no row of the table stops the first OK with a message saying
    // that the zone and coordinates shown are the ones taken, and the focus goes to them; the next OK
    // takes them.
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
    QLineEdit* zone() const { return zone_; }
    // Whether the place's name was typed here and is neither a row of the table nor the atlas's place
    // (whose coordinates were not typed over since).
    bool TypedNameUnknown() const;

  private:
    void ApplyRow(int row);
    void ShowCoordinates(const chart::PlaceData& place);
    void UpdateNote();

    QComboBox* list_ = nullptr;
    QLineEdit* zone_ = nullptr;
    QLineEdit* latDeg_ = nullptr;
    QLineEdit* latMin_ = nullptr;
    QComboBox* northSouth_ = nullptr;
    QLineEdit* lonDeg_ = nullptr;
    QLineEdit* lonMin_ = nullptr;
    QComboBox* eastWest_ = nullptr;
    QLabel* note_ = nullptr;
    QString loadedName_;             // the name the dialog opened with
    QString knownName_;              // the name of the place the atlas gave, until coordinates are typed
    mutable QString confirmedName_;  // a typed name whose zone and coordinates were shown once
};

// The date and time part of both entry dialogs: the groups "Date: DD.MM.YYYY" (day, month, year, era)
// and "Time" (hour, minute, second).
class ClockControls {
  public:
    // Creates the two groups, owned by parent.
    void Build(QWidget* parent, QGroupBox*& dateGroup, QGroupBox*& timeGroup);
    void Load(const chart::MomentData& moment);
    // Reads day, month, year, era, hour, minute and second, in this order, into moment; a date that
    // does not exist in its calendar (31 April, 29 February 1900, 5 October 1582) is refused.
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

// Helpers that make the dialogs' controls. A number edit takes only digits as it is typed, at most
// `digits` of them; `label` names it in messages and to assistive tools.
QLineEdit* NewNumberEdit(QWidget* parent, const char* objectName, int digits, const char* label = nullptr);
QComboBox* NewList(QWidget* parent, const char* objectName, std::initializer_list<const char*> items);
// The list of a field's items, in the interface's language.
QComboBox* NewList(QWidget* parent, const char* objectName, chart::FieldId field);
// A list's index from the record, or no selection when the record holds a value the list lacks.
void SetIndex(QComboBox* list, int index);
// A group holding one number edit box, which is returned in edit.
QGroupBox* NewNumberGroup(QWidget* parent, const char* title, const char* objectName, int digits,
                          QLineEdit*& edit);
// The OK and Cancel buttons of an entry dialog, wired to its accept and reject, with a What's This
// button that lets the user click on a control to read its text.
QDialogButtonBox* NewOkCancel(QDialog* dialog);
// The What's This button alone, for a dialog's own button row.
QAbstractButton* NewWhatsThisButton(QWidget* parent);
// The What's This text of a control: a title and a paragraph.
void Explain(QWidget* control, const QString& title, const QString& text);

// A line of the dialog that shows, while the user types, the first problem that OK would report
// (found by check, a quiet FieldCheck run over the dialog's controls), and nothing when all is well.
// Every edit box and list of the dialog is watched.
QLabel* NewProblemLine(QDialog* dialog, std::function<QString()> check);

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
    // Reads every control through check; with write, and when all passed, stores them into doc.
    bool ReadControls(entry::FieldCheck& check, bool write);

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
