// The chart data dialog and the control checks and place controls both entry dialogs use.
#include "app/data_edit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <cmath>
#include <optional>

#include "app/atlas_entry.h"
#include "astro/engine.h"
#include "chart/cp1251.h"
#include "chart/places.h"
#include "chart/translate.h"

namespace qz::app {

namespace entry {

// Stored text is Windows-1251 and Qt works in UTF-16, with UTF-8 as the step between. Load uses
// this direction for names, place and notes; ToRecord is the way back.
QString FromRecord(const std::string& cp1251) {
    return QString::fromStdString(chart::Cp1251ToUtf8(cp1251));
}

// Windows-1251 takes one byte for a character, so the size of the result is the character count
// that CheckedText holds against a rule's limit.
std::string ToRecord(const QString& text) {
    return chart::Utf8ToCp1251(text.toStdString());
}

namespace {

// "1000000000", not "1e+09".
QString Bound(double v) {
    // The cast selects the integer overload of QString::number; the double one would switch to an
    // exponent for large values. A fraction in a bound would be cut off.
    return QString::number(static_cast<long long>(v));
}

}  // namespace

// Items come from the field table in their source wording and are looked up in the "Fields"
// translation context, whereas the dialog's own texts go through entry::Texts.
QString FieldItem(const std::string& item) {
    return QString::fromStdString(chart::Translate("Fields", item.c_str()));
}

// The single place where a check turns bad. The callers in this code test ok_ first, so message_
// keeps the first fault found and later ones never replace it.
void FieldCheck::Fail(QWidget* control, std::string_view title, const std::string& what) {
    ok_ = false;
    // The control's name and what is wrong, both in the interface's language.
    message_ = Texts::tr("%1: %2.", "a field's title, what is wrong")
                   .arg(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                        QString::fromStdString(what));
    // A quiet check backs the problem line, which runs while the user types: a message box or a
    // moved focus would interrupt the typing, so only ok_ and message_ are set.
    if (quiet_) return;
    QMessageBox::warning(dialog_, QStringLiteral("QZ"), message_);
    // Done after the modal box has closed, so that the focus ends on the faulty control. A line
    // edit also gets its text selected, so typing replaces it; for a list the cast gives nullptr
    // and the step is skipped.
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

// Once a check has failed, further conditions are ignored. The argument for the fault's text is
// still built by the caller each time, even when the condition holds.
void FieldCheck::Require(bool good, QWidget* control, chart::FieldId field, const std::string& what) {
    if (ok_ && !good) Fail(control, chart::FieldOf(field).Title(), what);
}

void FieldCheck::Require(bool good, QWidget* control, std::string_view title, const std::string& what) {
    if (ok_ && !good) Fail(control, title, what);
}

// Returns 0 both for a refused value and after an earlier failure, so the result means something
// only while Ok() holds. Blanks around the number are dropped first.
long long FieldCheck::Whole(QLineEdit* edit, chart::FieldId field, const chart::ValueRule& rule) {
    if (!ok_) return 0;
    bool parsed = false;
    const QString text = edit->text().trimmed();
    const long long value = text.toLongLong(&parsed, 10);
    // Parsing fails on empty text and on a number too large for long long; the rule then checks
    // the range. Both end in the same message, which names the range.
    if (!parsed || !rule.Holds(static_cast<double>(value))) {
        // Several boxes can share one field: degrees and minutes of latitude both pass the Lat
        // field. The accessible name, such as "Latitude minutes", tells the user which box is
        // meant; a box without one falls back on the field's title.
        const std::string title = edit->accessibleName().isEmpty() ? chart::FieldOf(field).Title()
                                                                   : edit->accessibleName().toStdString();
        Fail(edit, title,
             entry::Texts::tr("enter a whole number from %1 to %2")
                 .arg(Bound(rule.lo), Bound(rule.hi))
                 .toStdString());
        return 0;
    }
    return value;
}

// Gives hours east of Greenwich. The side matters only for a number without a sign: with west set,
// "5" means -5, while "+1" stays +1. After a failure the result is 0.0, which is also a real zone,
// so look at Ok() first.
double FieldCheck::Zone(QLineEdit* edit, bool west) {
    if (!ok_) return 0.0;
    const chart::FieldRule& field = chart::FieldOf(chart::FieldId::Zone);
    const std::string text = edit->text().trimmed().toStdString();
    try {
        // The field's own parser does the work and throws FieldError for text it refuses; the
        // catch turns that into an ordinary failure, so this exception does not reach the dialog.
        return chart::ZoneHoursEast(std::get<chart::ZoneValue>(field.parse(field, text)), west);
    } catch (const chart::FieldError& e) {
        Fail(edit, field.Title(), e.what());
        return 0.0;
    }
}

// Shared end of both Text overloads. It returns the text already converted for the record, or an
// empty string on failure; an empty string may also be a valid entry, so only Ok() tells the two
// apart.
std::string FieldCheck::CheckedText(QWidget* control, const QString& text, chart::FieldId field,
                                    const chart::ValueRule& rule) {
    if (!ok_) return {};
    std::string record = ToRecord(text);
    // The length is measured after conversion, because the limit is on what the record stores. A
    // text of exactly rule.hi characters passes; one more is refused.
    if (static_cast<double>(record.size()) > rule.hi) {
        Fail(control, chart::FieldOf(field).Title(), rule.TooLong(record.size()));
        return {};
    }
    if (const std::string fault = chart::TextFault(record); !fault.empty()) {
        Fail(control, chart::FieldOf(field).title, fault);
        return {};
    }
    return record;
}

// The text is taken as typed, without trimming, so leading and trailing blanks reach the record
// and count toward the limit.
std::string FieldCheck::Text(QLineEdit* edit, chart::FieldId field, const chart::ValueRule& rule) {
    return CheckedText(edit, edit->text(), field, rule);
}

std::string FieldCheck::Text(QPlainTextEdit* edit, chart::FieldId field, const chart::ValueRule& rule) {
    // The record keeps the line breaks of a multi-line text as "\r\n", and each counts two characters.
    QString plain = edit->toPlainText();
    // For example "a", a line break and "b" are three characters in the box but four in the
    // record. Converting before the check makes the limit apply to the stored length;
    // CDataEdit::Load does the reverse.
    plain.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return CheckedText(edit, plain, field, rule);
}

int FieldCheck::Index(QComboBox* list, chart::FieldId field) {
    return Index(list, chart::FieldOf(field).Title());
}

int FieldCheck::Index(QComboBox* list, std::string_view title) {
    if (!ok_) return 0;
    const int index = list->currentIndex();
    // A list has no current item when SetIndex or PlaceControls::Load met a stored value outside
    // its items. The user must then choose one before OK goes through.
    if (index < 0) {
        Fail(list, title, Texts::tr("choose one of the items of the list").toStdString());
        return 0;
    }
    return index;
}

// The digits limit only how much can be typed; the range is checked later by Whole or Quietly. The
// label is a source text translated here, and with nullptr the caller may set an accessible name
// itself.
QLineEdit* NewNumberEdit(QWidget* parent, const char* objectName, int digits, const char* label) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    if (label != nullptr) edit->setAccessibleName(Texts::tr(label));
    // Letters and signs are refused as they are typed; a value out of range is reported by the problem
    // line and on OK. Text set by the program is not filtered, so whatever a file holds still shows.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\s*\\d{0,%1}\\s*").arg(digits)), edit));
    // Room for one digit more than allowed, plus 12 pixels for the frame. If four zeros measured
    // 28 pixels, the minimum would be 40 and the maximum 120, since the larger of 40 and 60 is
    // doubled.
    const int width = edit->fontMetrics().horizontalAdvance(QString(digits + 1, QLatin1Char('0')));
    edit->setMinimumWidth(width + 12);
    edit->setMaximumWidth(std::max(width + 12, 60) * 2);
    return edit;
}

QComboBox* NewList(QWidget* parent, const char* objectName, std::initializer_list<const char*> items) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    // The items are source texts marked for translation where the list is made. Adding to an empty
    // list also makes its first item current, so a new list starts at index 0, not at no choice.
    for (const char* item : items) list->addItem(Texts::tr(item));
    return list;
}

QComboBox* NewList(QWidget* parent, const char* objectName, chart::FieldId field) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    // Items keep the order of the field table, and the dialogs store the index itself as the
    // field's value. Reordering a field's items would therefore change the meaning of values
    // already stored.
    for (const std::string& item : chart::FieldOf(field).items) list->addItem(FieldItem(item));
    return list;
}

// Fills four rows of a four-column grid from firstRow on: name with note, zone, latitude,
// longitude. The connections capture this with the parent as context, so the object must stay at
// its address for as long as the parent's controls can send signals.
void PlaceControls::Build(QWidget* parent, QGridLayout* grid, int firstRow) {
    list_ = new QComboBox(parent);
    list_->setObjectName(QStringLiteral("place"));
    list_->setEditable(true);
    list_->setInsertPolicy(QComboBox::NoInsert);  // a typed name is a name, not a new row
    list_->setMaxVisibleItems(20);
    // Rows are added in table order, so a list index is also the row number that ApplyRow and
    // nPlaceIndex use.
    for (const chart::PlaceRow& row : chart::PlaceTable()) list_->addItem(FromRecord(row.name));
    // Adding the first row made it current; without this the box would show the table's first
    // place as if it had been chosen.
    list_->setCurrentIndex(-1);

    list_->setAccessibleName(entry::Texts::tr("Place"));
    // Made as a number box for its width and name only: the digits-only validator it comes with
    // would refuse a sign or a point and is replaced just below.
    zone_ = NewNumberEdit(parent, "zone", 4, QT_TRANSLATE_NOOP("Entry", "Zone"));
    // Hours with a sign and a fraction: 5, +1, -3.5, 5.75.
    zone_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\s*[+-]?\\d{0,2}(\\.\\d{0,4})?\\s*")), zone_));
    latDeg_ = NewNumberEdit(parent, "latDeg", 2, QT_TRANSLATE_NOOP("Entry", "Latitude degrees"));
    latMin_ = NewNumberEdit(parent, "latMin", 2, QT_TRANSLATE_NOOP("Entry", "Latitude minutes"));
    // Index 0 is north and 1 is south, as stored in bSouth; the longitude's list likewise has 1
    // for west, which is also what the zone's sign depends on.
    northSouth_ = NewList(parent, "northSouth", chart::FieldId::Lat);
    northSouth_->setAccessibleName(entry::Texts::tr("North or south"));
    lonDeg_ = NewNumberEdit(parent, "lonDeg", 3, QT_TRANSLATE_NOOP("Entry", "Longitude degrees"));
    lonMin_ = NewNumberEdit(parent, "lonMin", 2, QT_TRANSLATE_NOOP("Entry", "Longitude minutes"));
    eastWest_ = NewList(parent, "eastWest", chart::FieldId::Lon);
    eastWest_->setAccessibleName(entry::Texts::tr("East or west"));
    note_ = new QLabel(parent);
    note_->setObjectName(QStringLiteral("placeNote"));
    note_->setVisible(false);

    Explain(
        list_, entry::Texts::tr("Place"),
        entry::Texts::tr("The name of the place. Choosing one of the 60 places of the list fills in its zone "
                         "and coordinates. A name typed by hand keeps the zone and coordinates shown: OK "
                         "then asks you once to check them."));
    Explain(
        zone_, entry::Texts::tr("Zone"),
        entry::Texts::tr("The time zone in hours from Greenwich, -12 to 14, fractions allowed (5.5). "
                         "Without a sign it lies on the side of the longitude: 5 at a western longitude is "
                         "New York's -5. With a sign it is hours east as written: +1 at a western "
                         "longitude is Madrid's."));
    const QString latitude = entry::Texts::tr("Degrees 0 to 89 and minutes 0 to 59, north (N) or south (S).");
    const QString longitude = entry::Texts::tr("Degrees 0 to 179 and minutes 0 to 59, east (E) or west (W).");
    for (QWidget* w :
         {static_cast<QWidget*>(latDeg_), static_cast<QWidget*>(latMin_), static_cast<QWidget*>(northSouth_)})
        Explain(w, entry::Texts::tr("Latitude"), latitude);
    for (QWidget* w :
         {static_cast<QWidget*>(lonDeg_), static_cast<QWidget*>(lonMin_), static_cast<QWidget*>(eastWest_)})
        Explain(w, entry::Texts::tr("Longitude"), longitude);

    auto* zoneLabel = new QLabel(entry::Texts::tr("&Zone:"), parent);
    zoneLabel->setBuddy(zone_);
    auto* latLabel = new QLabel(entry::Texts::tr("&Latitude:"), parent);
    latLabel->setBuddy(latDeg_);
    auto* lonLabel = new QLabel(entry::Texts::tr("Lon&gitude:"), parent);
    lonLabel->setBuddy(lonDeg_);
    // The note stands right under the name it is about.
    auto* nameBox = new QVBoxLayout;
    nameBox->setContentsMargins(0, 0, 0, 0);
    nameBox->addWidget(list_);
    nameBox->addWidget(note_);
    // Name and note share one grid cell across all four columns, so the hidden note takes up no
    // row of its own.
    grid->addLayout(nameBox, firstRow, 0, 1, 4);
    grid->addWidget(zoneLabel, firstRow + 1, 0);
    grid->addWidget(zone_, firstRow + 1, 1);
    grid->addWidget(latLabel, firstRow + 2, 0);
    grid->addWidget(latDeg_, firstRow + 2, 1);
    grid->addWidget(latMin_, firstRow + 2, 2);
    grid->addWidget(northSouth_, firstRow + 2, 3);
    grid->addWidget(lonLabel, firstRow + 3, 0);
    grid->addWidget(lonDeg_, firstRow + 3, 1);
    grid->addWidget(lonMin_, firstRow + 3, 2);
    grid->addWidget(eastWest_, firstRow + 3, 3);

    // A row chosen from the list (again, too) fills the coordinates and the zone.
    const auto chosen = [this](int row) {
        // Row -1, sent when the list is cleared, changes nothing here and does not reach
        // onRowChosen either.
        ApplyRow(row);
        if (row >= 0 && onRowChosen) onRowChosen();
    };
    // This signal comes even when the user picks the row already current, which restores
    // coordinates edited since; currentIndexChanged covers changes made in other ways. Picking a
    // new row sends both, so onRowChosen may run twice for one choice and has to bear that.
    QObject::connect(list_, &QComboBox::activated, parent, chosen);
    QObject::connect(list_, &QComboBox::currentIndexChanged, parent, chosen);
    const auto coordinates = [this] {
        // Coordinates typed by hand are no atlas place's any more.
        knownName_.clear();
        UpdateNote();
        if (onCoordinatesEdited) onCoordinatesEdited();
    };
    for (QLineEdit* edit : {latDeg_, latMin_, lonDeg_, lonMin_}) {
        // textEdited, unlike textChanged, is sent only for typing by the user. ShowCoordinates and
        // Load can thus fill the boxes without clearing knownName_ or being reported as an edit.
        QObject::connect(edit, &QLineEdit::textEdited, parent, coordinates);
    }
    for (QComboBox* side : {northSouth_, eastWest_})
        QObject::connect(side, &QComboBox::activated, parent, coordinates);
    // A zone typed by hand leaves knownName_ alone: the coordinates still belong to the named
    // place.
    QObject::connect(zone_, &QLineEdit::textEdited, parent, [this] {
        if (onZoneEdited) onZoneEdited();
    });
    QObject::connect(list_, &QComboBox::editTextChanged, parent, [this] { UpdateNote(); });
}

// Tells whether the name needs the user's attention. An empty name, the one the record was loaded
// with and the one set by SetPlace are exempt; anything else must be found in the place table.
bool PlaceControls::TypedNameUnknown() const {
    const QString text = list_->currentText().trimmed();
    if (text.isEmpty() || text == loadedName_.trimmed() || text == knownName_.trimmed()) return false;
    return chart::FindPlace(ToRecord(list_->currentText())) < 0;
}

void PlaceControls::UpdateNote() {
    const bool unknown = TypedNameUnknown();
    if (unknown) {
        note_->setText(entry::Texts::tr("Not in the place table: the zone and coordinates shown are taken."));
        note_->setToolTip(
            entry::Texts::tr("\u201C%1\u201D is not one of the 60 places: the chart takes the zone "
                             "and coordinates shown below as they stand.")
                .arg(list_->currentText().trimmed()));
    }
    // Texts are renewed only for an unknown name; otherwise the label keeps its old ones, unseen
    // because it is hidden.
    note_->setVisible(unknown);
}

// Shows a place from outside the table, with its coordinates but not its zone. SetZone has to
// follow, not precede it, because it reads the side of the longitude shown.
void PlaceControls::SetPlace(const chart::PlaceData& place, const QString& name) {
    {
        // Without the block, the changed text would run UpdateNote while knownName_ still held the
        // previous name, and the new one could be taken for unknown. The note is updated once
        // below, after the name is recorded.
        const QSignalBlocker block(list_);
        list_->setCurrentIndex(-1);
        list_->setEditText(name);
    }
    // A place the atlas gave is known, though the table lacks it.
    knownName_ = name;
    UpdateNote();
    ShowCoordinates(place);
}

void PlaceControls::SetZone(double zoneEast) {
    // The side goes in because a zone without a sign is read on the side of the longitude; the
    // text written must give the same zone when FieldCheck::Zone reads it back.
    zone_->setText(QString::fromStdString(chart::ZoneText(zoneEast, eastWest_->currentIndex() == 1)));
}

namespace {

// A whole number of a rule's range typed into an edit box, or nothing.
std::optional<int> Quietly(const QLineEdit* edit, const chart::ValueRule& rule) {
    bool parsed = false;
    const int value = edit->text().trimmed().toInt(&parsed, 10);
    // Empty text, an overflow and a value out of range all give nothing, with no message and no
    // change of focus. This suits callers that only want to know whether the boxes are usable yet.
    if (!parsed || !rule.Holds(value)) return std::nullopt;
    return value;
}

}  // namespace

// All or nothing: place is written only when the four numbers and both sides are good. Its index
// and zone are not touched, so the caller must deal with them.
bool PlaceControls::ReadCoordinates(chart::PlaceData& place) const {
    const auto latDeg = Quietly(latDeg_, chart::kLatDegreesRule),
               latMin = Quietly(latMin_, chart::kArcMinutesRule);
    const auto lonDeg = Quietly(lonDeg_, chart::kLonDegreesRule),
               lonMin = Quietly(lonMin_, chart::kArcMinutesRule);
    if (!latDeg || !latMin || !lonDeg || !lonMin || northSouth_->currentIndex() < 0 ||
        eastWest_->currentIndex() < 0) {
        return false;
    }
    place.nLatDeg = static_cast<std::uint8_t>(*latDeg);
    place.nLatMin = static_cast<std::uint8_t>(*latMin);
    place.bSouth = static_cast<std::int8_t>(northSouth_->currentIndex());
    // Longitude degrees go up to 179, which fits an unsigned byte but would not fit a signed one.
    place.nLonDeg = static_cast<std::uint8_t>(*lonDeg);
    place.nLonMin = static_cast<std::uint8_t>(*lonMin);
    place.bWest = static_cast<std::int8_t>(eastWest_->currentIndex());
    return true;
}

// Shows a stored place as it stands and starts afresh on which names count as known, so call it
// for each record shown.
void PlaceControls::Load(const chart::PlaceData& place, double zoneEast, const std::string& name) {
    // Selecting the stored row would otherwise act like a choice by the user: ApplyRow would run
    // and onRowChosen would be called during loading.
    const QSignalBlocker block(list_);
    // A valid index shows the table's name and leaves the name argument unused; with any other
    // index the stored name is put into the edit field as free text.
    if (place.nPlaceIndex >= 0 && place.nPlaceIndex < chart::kPlaceCount) {
        list_->setCurrentIndex(place.nPlaceIndex);
    } else {
        list_->setCurrentIndex(-1);
        list_->setEditText(FromRecord(name));
    }
    // The side is taken from the record, not from the list, which still shows its previous state
    // until further down.
    zone_->setText(QString::fromStdString(chart::ZoneText(zoneEast, place.bWest == 1)));
    latDeg_->setText(QString::number(place.nLatDeg));
    latMin_->setText(QString::number(place.nLatMin));
    // A stored side other than 0 or 1 is shown as no choice, so that Read asks for one instead of
    // quietly taking north.
    northSouth_->setCurrentIndex(place.bSouth == 0 || place.bSouth == 1 ? place.bSouth : -1);
    lonDeg_->setText(QString::number(place.nLonDeg));
    lonMin_->setText(QString::number(place.nLonMin));
    eastWest_->setCurrentIndex(place.bWest == 0 || place.bWest == 1 ? place.bWest : -1);
    // Read back from the list, so it is the name actually shown. Whatever came with the record is
    // then accepted without the question about unknown names, until the user types another.
    loadedName_ = list_->currentText();
    knownName_.clear();
    confirmedName_.clear();
    // Called by hand because the blocked list did not announce its new text.
    UpdateNote();
}

// Setting the boxes from code sends neither textEdited nor activated, so the handler for
// coordinates typed by hand does not run and knownName_ survives.
void PlaceControls::ShowCoordinates(const chart::PlaceData& place) {
    latDeg_->setText(QString::number(place.nLatDeg));
    latMin_->setText(QString::number(place.nLatMin));
    northSouth_->setCurrentIndex(place.bSouth);
    lonDeg_->setText(QString::number(place.nLonDeg));
    lonMin_->setText(QString::number(place.nLonMin));
    eastWest_->setCurrentIndex(place.bWest);
}

// Takes zone and coordinates from the table and leaves the name to the list itself. Rows outside
// the table are ignored, which includes the -1 sent when the selection is cleared.
void PlaceControls::ApplyRow(int row) {
    if (row < 0 || row >= chart::kPlaceCount) return;
    chart::PlaceData place;
    chart::ApplyPlaceRow(row, place);
    zone_->setText(QString::fromStdString(chart::ZoneText(place.fZone, place.bWest == 1)));
    ShowCoordinates(place);
}

// Checks run in the order of the controls, so the first fault named is the topmost one. The
// outputs are filled even when a check fails, partly with zeros; the caller must drop them unless
// Ok() holds.
void PlaceControls::Read(FieldCheck& check, chart::PlaceData& place, double& zoneEast,
                         std::string& name) const {
    // The edit field shows the chosen row's name until something else is typed over it.
    name = check.Text(list_->lineEdit(), chart::FieldId::Place, chart::kFreeTextRule);
    // The place is stored by name and coordinates, not as a row of the table, even if it was
    // chosen from the list. On the next Load the name is therefore shown as text.
    place.nPlaceIndex = -1;
    using chart::FieldId;
    // The side is looked at ahead of its own check, which follows the longitude's in the dialog's order.
    zoneEast = check.Zone(zone_, eastWest_->currentIndex() == 1);
    place.nLatDeg = static_cast<std::uint8_t>(check.Whole(latDeg_, FieldId::Lat, chart::kLatDegreesRule));
    place.nLatMin = static_cast<std::uint8_t>(check.Whole(latMin_, FieldId::Lat, chart::kArcMinutesRule));
    place.bSouth = static_cast<std::int8_t>(check.Index(northSouth_, FieldId::Lat));
    place.nLonDeg = static_cast<std::uint8_t>(check.Whole(lonDeg_, FieldId::Lon, chart::kLonDegreesRule));
    place.nLonMin = static_cast<std::uint8_t>(check.Whole(lonMin_, FieldId::Lon, chart::kArcMinutesRule));
    place.bWest = static_cast<std::int8_t>(check.Index(eastWest_, FieldId::Lon));
    // A typed name that the table does not know leaves the coordinates as they are: say so once, with
    // the focus on them, before they are taken. The line shown while typing says it already.
    if (check.Quiet() || !check.Ok() || !TypedNameUnknown()) return;
    const QString typed = list_->currentText().trimmed();
    // The first OK with an unknown name stores it and fails; the second finds the same name here
    // and passes. Typing a different unknown name brings the question up again.
    if (typed == confirmedName_) return;
    confirmedName_ = typed;
    const QString where =
        entry::Texts::tr("zone %1, %2\u00B0%3\u2032 %4, %5\u00B0%6\u2032 %7")
            .arg(zone_->text().trimmed(), latDeg_->text().trimmed(),
                 latMin_->text().trimmed().rightJustified(2, QLatin1Char('0')), northSouth_->currentText(),
                 lonDeg_->text().trimmed(), lonMin_->text().trimmed().rightJustified(2, QLatin1Char('0')),
                 eastWest_->currentText());
    // The condition is false on purpose: this is the question itself, sent through the usual
    // failure path so that the dialog stays open and the focus goes to the zone. Fail adds the
    // final full stop, which is why the text has none.
    check.Require(
        false, zone_, Texts::tr("Place").toStdString(),
        entry::Texts::tr("\u201C%1\u201D is not in the place table, so the chart takes the zone and "
                         "coordinates shown (%2). Check them, then press OK again")
            .arg(typed, where)
            .toStdString());
}

void SetIndex(QComboBox* list, int index) {
    // An index outside the list becomes no choice rather than the nearest item: 2 in a list of two
    // items gives -1. FieldCheck::Index then refuses it, so a bad stored value is not silently
    // replaced.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

// The edit is handed back through the reference, and the group owns it. No label is passed on, so
// a caller that wants an accessible name sets it afterwards.
QGroupBox* NewNumberGroup(QWidget* parent, const char* title, const char* objectName, int digits,
                          QLineEdit*& edit) {
    auto* group = new QGroupBox(Texts::tr(title), parent);
    auto* layout = new QHBoxLayout(group);
    edit = NewNumberEdit(group, objectName, digits);
    layout->addWidget(edit);
    layout->addStretch();
    return group;
}

QAbstractButton* NewWhatsThisButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("whatsThis"));
    button->setText(QStringLiteral("?"));
    button->setToolTip(entry::Texts::tr("What's This?"));
    // Reachable with Tab, but a click does not take the focus away from the control being edited.
    button->setFocusPolicy(Qt::TabFocus);
    Explain(button, entry::Texts::tr("What's This?"),
            entry::Texts::tr("Click here, then on a control, to read what it is for. Shift+F1 explains the "
                             "control that has the focus."));
    QObject::connect(button, &QToolButton::clicked, [] { QWhatsThis::enterWhatsThisMode(); });
    return button;
}

QDialogButtonBox* NewOkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    // accept is virtual, so the connection through QDialog reaches an override such as
    // CDataEdit::accept, which can refuse to close.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    Explain(buttons->button(QDialogButtonBox::Ok), entry::Texts::tr("OK"),
            entry::Texts::tr("Checks every value and takes them; a value that is not right is named, and the "
                             "dialog stays open with the focus on it."));
    Explain(buttons->button(QDialogButtonBox::Cancel), entry::Texts::tr("Cancel"),
            entry::Texts::tr("Closes the dialog and changes nothing."));
    // In a button box the help role sends neither accepted nor rejected, so the button cannot
    // close the dialog.
    buttons->addButton(NewWhatsThisButton(buttons), QDialogButtonBox::HelpRole);
    return buttons;
}

void Explain(QWidget* control, const QString& title, const QString& text) {
    // Both parts are escaped because they go into rich text: a "<" or "&" in a translation shows
    // as itself. Passing both to one arg call also keeps a "%2" inside the title from being filled
    // in.
    control->setWhatsThis(
        QStringLiteral("<b>%1</b><p>%2</p>").arg(title.toHtmlEscaped(), text.toHtmlEscaped()));
}

// Call it when all the controls of the dialog exist: they are looked up once, here, and those
// added later are not watched. The check function must neither change the record nor open a box,
// since it runs after nearly every keystroke.
QLabel* NewProblemLine(QDialog* dialog, std::function<QString()> check) {
    auto* line = new QLabel(dialog);
    line->setObjectName(QStringLiteral("problem"));
    line->setWordWrap(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x20));
    line->setPalette(palette);
    Explain(line, entry::Texts::tr("Problem"),
            entry::Texts::tr("While you type, the first value that OK would refuse is named here."));
    // Checked once the event that changed a control is over, so that a list filling the coordinates
    // of its place is checked with them.
    auto* timer = new QTimer(line);
    timer->setSingleShot(true);
    timer->setInterval(0);
    // The timer is a child of the label, and the label is the context, so no check is run once the
    // label is gone.
    QObject::connect(timer, &QTimer::timeout, line, [line, check] { line->setText(check()); });
    // Starting a running timer restarts it, so the several changes made when a place fills its
    // boxes lead to one check.
    const auto watch = [timer] { timer->start(); };
    // The search goes through all levels of children and so also finds the edit field inside the
    // editable place list, which makes typing a name trigger a check.
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        QObject::connect(edit, &QLineEdit::textChanged, line, watch);
    for (QComboBox* list : dialog->findChildren<QComboBox*>())
        QObject::connect(list, &QComboBox::currentIndexChanged, line, watch);
    for (QPlainTextEdit* edit : dialog->findChildren<QPlainTextEdit*>())
        QObject::connect(edit, &QPlainTextEdit::textChanged, line, watch);
    // Runs a first check as soon as events are processed, so a bad value loaded from a record is
    // named before anything is typed.
    timer->start();
    return line;
}

// Creates the two groups and hands them back for the caller to lay out. As with the place
// controls, the connections keep this, so the object must stay where it is while the controls
// live.
void ClockControls::Build(QWidget* parent, QGroupBox*& dateGroup, QGroupBox*& timeGroup) {
    dateGroup = new QGroupBox(entry::Texts::tr("&Date: DD.MM.YYYY"), parent);
    auto* dateLayout = new QHBoxLayout(dateGroup);
    day_ = NewNumberEdit(dateGroup, "day", 2, QT_TRANSLATE_NOOP("Entry", "Day"));
    month_ = NewNumberEdit(dateGroup, "month", 2, QT_TRANSLATE_NOOP("Entry", "Month"));
    year_ = NewNumberEdit(dateGroup, "year", 4, QT_TRANSLATE_NOOP("Entry", "Year"));
    era_ = NewList(dateGroup, "era", chart::FieldId::Bc);
    era_->setAccessibleName(entry::Texts::tr("Era"));
    const QString date = entry::Texts::tr(
        "Day 1 to 31, month 1 to 12, year 1 to 9999 and the era (AD or BC). Dates up to 4 October 1582 "
        "are in the Julian calendar, later ones in the Gregorian; a date that does not exist there (31 "
        "April, 29 February 1900, 5 to 14 October 1582) is refused.");
    for (QWidget* w : {static_cast<QWidget*>(day_), static_cast<QWidget*>(month_),
                       static_cast<QWidget*>(year_), static_cast<QWidget*>(era_)}) {
        dateLayout->addWidget(w);
        Explain(w, entry::Texts::tr("Date"), date);
    }
    dateLayout->addStretch();

    timeGroup = new QGroupBox(entry::Texts::tr("T&ime"), parent);
    auto* timeLayout = new QHBoxLayout(timeGroup);
    hour_ = NewNumberEdit(timeGroup, "hour", 2, QT_TRANSLATE_NOOP("Entry", "Hour"));
    minute_ = NewNumberEdit(timeGroup, "minute", 2, QT_TRANSLATE_NOOP("Entry", "Minute"));
    second_ = NewNumberEdit(timeGroup, "second", 2, QT_TRANSLATE_NOOP("Entry", "Second"));
    for (QWidget* w :
         {static_cast<QWidget*>(hour_), static_cast<QWidget*>(minute_), static_cast<QWidget*>(second_)}) {
        Explain(w, entry::Texts::tr("Time"),
                entry::Texts::tr("The clock time at the place: hour 0 to 23, minutes and seconds 0 to 59."));
    }
    timeLayout->addWidget(hour_);
    timeLayout->addWidget(minute_);
    timeLayout->addWidget(second_);
    timeLayout->addStretch();

    const auto edited = [this] {
        if (onEdited) onEdited();
    };
    for (QLineEdit* edit : {day_, month_, year_, hour_, minute_, second_}) {
        // Only typing by the user counts as an edit, so Load can fill the boxes without calling
        // onEdited.
        QObject::connect(edit, &QLineEdit::textEdited, parent, edited);
    }
    QObject::connect(era_, &QComboBox::activated, parent, edited);
}

// Numbers are shown as stored, even out of range, and an unknown era as no choice; such values are
// refused when the controls are read.
void ClockControls::Load(const chart::MomentData& m) {
    day_->setText(QString::number(m.nDay));
    month_->setText(QString::number(m.nMonth));
    year_->setText(QString::number(m.nYear));
    SetIndex(era_, m.nEra);
    hour_->setText(QString::number(m.nHour));
    minute_->setText(QString::number(m.nMinute));
    second_->setText(QString::number(m.nSecond));
}

// Writes date, era and time into m and leaves its other members, such as nDst and nLmt, for the
// caller. After a failure m holds zeros in places and must not be used.
void ClockControls::Read(FieldCheck& check, chart::MomentData& m) const {
    using chart::FieldId;
    m.nDay = static_cast<int>(check.Whole(day_, FieldId::Date, chart::kDayRule));
    m.nMonth = static_cast<int>(check.Whole(month_, FieldId::Date, chart::kMonthRule));
    m.nYear = static_cast<int>(check.Whole(year_, FieldId::Date, chart::kYearRule));
    m.nEra = check.Index(era_, FieldId::Bc);
    // Each part can be in range and the date still not exist: 31 and 4 pass on their own, but 31
    // April does not. The guard keeps DateExists and MissingDate from working on the zeros that a
    // failed part leaves behind.
    if (check.Ok()) {
        check.Require(chart::DateExists(m.nYear, m.nMonth, m.nDay, m.nEra), day_, FieldId::Date,
                      chart::MissingDate(m.nYear, m.nMonth, m.nDay, m.nEra));
    }
    m.nHour = static_cast<int>(check.Whole(hour_, FieldId::Time, chart::kHourRule));
    m.nMinute = static_cast<int>(check.Whole(minute_, FieldId::Time, chart::kMinuteRule));
    m.nSecond = static_cast<int>(check.Whole(second_, FieldId::Time, chart::kSecondRule));
}

// Writes m only when every part is readable, and otherwise leaves it as it was. Only ranges are
// checked, not the calendar, so 31 April still returns true.
bool ClockControls::ReadQuietly(chart::MomentData& m) const {
    const auto day = Quietly(day_, chart::kDayRule), month = Quietly(month_, chart::kMonthRule);
    const auto year = Quietly(year_, chart::kYearRule), hour = Quietly(hour_, chart::kHourRule);
    const auto minute = Quietly(minute_, chart::kMinuteRule), second = Quietly(second_, chart::kSecondRule);
    if (!day || !month || !year || !hour || !minute || !second || era_->currentIndex() < 0) return false;
    m.nDay = *day;
    m.nMonth = *month;
    m.nYear = *year;
    m.nEra = era_->currentIndex();
    m.nHour = *hour;
    m.nMinute = *minute;
    m.nSecond = *second;
    return true;
}

}  // namespace entry

using entry::NewList;
using entry::NewNumberEdit;
using entry::SetIndex;

namespace {

QGroupBox* NewGroup(const char* title, QWidget* parent) {
    // The title arrives as a marked source text and is translated here, its "&" setting the
    // group's shortcut key.
    return new QGroupBox(entry::Texts::tr(title), parent);
}

}  // namespace

// Keeps a reference to the document, which must outlive the dialog. The order matters: controls
// are built first, then loaded, and the problem line comes after that because it looks for the
// controls that exist.
CDataEdit::CDataEdit(chart::CQZDoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setWindowTitle(entry::Texts::tr("Chart Data Edit"));

    using entry::Explain;
    auto* nameGroup = NewGroup(QT_TRANSLATE_NOOP("Entry", "&Name and Second Name"), this);
    auto* nameLayout = new QVBoxLayout(nameGroup);
    name_ = new QLineEdit(nameGroup);
    name_->setObjectName(QStringLiteral("name"));
    name_->setAccessibleName(entry::Texts::tr("Name"));
    Explain(name_, entry::Texts::tr("Name"),
            entry::Texts::tr("The name of the person or event, at most 30 characters; it heads the pages and "
                             "reports and is proposed as the chart's file name."));
    secondName_ = new QLineEdit(nameGroup);
    secondName_->setObjectName(QStringLiteral("secondName"));
    secondName_->setAccessibleName(entry::Texts::tr("Second name"));
    Explain(secondName_, entry::Texts::tr("Second name"),
            entry::Texts::tr("The second line of the name (a family name, or what the event was), at most 30 "
                             "characters."));
    nameLayout->addWidget(name_);
    nameLayout->addWidget(secondName_);

    QGroupBox* dateGroup;
    QGroupBox* timeGroup;
    when_.Build(this, dateGroup, timeGroup);

    auto* placeGroup = NewGroup(QT_TRANSLATE_NOOP("Entry", "&Place"), this);
    auto* placeLayout = new QGridLayout(placeGroup);
    // The country list is offered as it always was; it neither filters the places nor is stored.
    country_ = NewList(placeGroup, "country",
                       {QT_TRANSLATE_NOOP("Entry", "Russia"), QT_TRANSLATE_NOOP("Entry", "USA"),
                        QT_TRANSLATE_NOOP("Entry", "India")});
    country_->setAccessibleName(entry::Texts::tr("Country"));
    Explain(country_, entry::Texts::tr("Country"),
            entry::Texts::tr("Kept as it always was: it does not narrow the place list and is not stored."));
    placeLayout->addWidget(country_, 0, 0, 1, 4);
    // The place controls take grid rows 2 to 5; row 0 holds the country and row 6 the DST and
    // clock lists. Another row in PlaceControls::Build would run into row 6.
    place_.Build(placeGroup, placeLayout, 2);
    dst_ = NewList(placeGroup, "dst", chart::FieldId::Dst);
    dst_->setAccessibleName(entry::Texts::tr("Daylight saving"));
    Explain(dst_, entry::Texts::tr("Daylight saving"),
            entry::Texts::tr(
                "DST: the clock ran one hour ahead of the zone (summer time). +0: it kept the zone."));
    clock_ = NewList(placeGroup, "clock", chart::FieldId::Lmt);
    clock_->setAccessibleName(entry::Texts::tr("Clock"));
    Explain(clock_, entry::Texts::tr("Clock"),
            entry::Texts::tr("GMT: the clock kept the zone's time. LMT: it kept the local mean time of the "
                             "longitude; the zone and DST then do not count."));
    placeLayout->addWidget(dst_, 6, 1);
    placeLayout->addWidget(clock_, 6, 2);
    // Made last in this group because it is handed the place, time, DST and clock controls, which
    // must all exist by then.
    atlas_ = new entry::AtlasControls(placeGroup, placeLayout, 1, 7, place_, when_, dst_, clock_);

    auto* typeGroup = NewGroup(QT_TRANSLATE_NOOP("Entry", "Gender and T&ype"), this);
    auto* typeLayout = new QHBoxLayout(typeGroup);
    gender_ = NewList(typeGroup, "gender", chart::FieldId::Gender);
    gender_->setAccessibleName(entry::Texts::tr("Gender"));
    Explain(gender_, entry::Texts::tr("Gender"),
            entry::Texts::tr("No, Male or Female; the interpretations of the nakshatras differ by it."));
    type_ = NewList(typeGroup, "type", chart::FieldId::PersonType);
    type_->setAccessibleName(entry::Texts::tr("Type"));
    Explain(type_, entry::Texts::tr("Type"),
            entry::Texts::tr("The socionic personality type, if it is known; the socionics reports compare "
                             "it with the chart."));
    typeLayout->addWidget(gender_);
    typeLayout->addWidget(type_, 1);

    auto* notesGroup = NewGroup(QT_TRANSLATE_NOOP("Entry", "No&tes"), this);
    auto* notesLayout = new QVBoxLayout(notesGroup);
    notes_ = new QPlainTextEdit(notesGroup);
    notes_->setObjectName(QStringLiteral("notes"));
    notes_->setAccessibleName(entry::Texts::tr("Notes"));
    // Tab moves on to the next control, as everywhere else in the dialog.
    notes_->setTabChangesFocus(true);
    Explain(notes_, entry::Texts::tr("Notes"),
            entry::Texts::tr("Free notes kept with the chart, at most 10000 characters (a line break counts "
                             "two). Tab moves on to the next control."));
    notesLayout->addWidget(notes_);

    auto* ayanamsaGroup = NewGroup(QT_TRANSLATE_NOOP("Entry", "&Ayanamsa and Year Type"), this);
    auto* ayanamsaLayout = new QHBoxLayout(ayanamsaGroup);
    ayanamsa_ = NewList(ayanamsaGroup, "ayanamsa", chart::FieldId::Ayanamsa);
    ayanamsa_->setAccessibleName(entry::Texts::tr("Ayanamsa"));
    Explain(ayanamsa_, entry::Texts::tr("Ayanamsa"),
            entry::Texts::tr("Where the sidereal zodiac begins: Tropical (no ayanamsa), Lahiri or Raman."));
    yearType_ = NewList(ayanamsaGroup, "yearType", chart::FieldId::YearType);
    yearType_->setAccessibleName(entry::Texts::tr("Year type"));
    Explain(
        yearType_, entry::Texts::tr("Year type"),
        entry::Texts::tr("The length of the year the dasa periods are counted in: 365.2425, 360 or 365.25 "
                         "days."));
    ayanamsaLayout->addWidget(ayanamsa_);
    ayanamsaLayout->addWidget(yearType_);

    // The true node is the precise engine's: the node list is open only with it.
    auto* engineGroup = NewGroup(QT_TRANSLATE_NOOP("Entry", "Ephemeris"), this);
    auto* engineLayout = new QHBoxLayout(engineGroup);
    engine_ = NewList(engineGroup, "engine", chart::FieldId::Engine);
    Explain(
        engine_, entry::Texts::tr("Ephemeris"),
        entry::Texts::tr("The classic series, or the precise engine (Swiss Ephemeris, 3000 BC to AD 3000)."));
    node_ = NewList(engineGroup, "node", chart::FieldId::Node);
    Explain(
        node_, entry::Texts::tr("Node"),
        entry::Texts::tr("Rahu and Ketu at the mean node, or (with the precise engine) at the true node."));
    auto* engineLabel = new QLabel(entry::Texts::tr("Ep&hemeris:"), engineGroup);
    engineLabel->setBuddy(engine_);
    auto* nodeLabel = new QLabel(entry::Texts::tr("Nod&e:"), engineGroup);
    nodeLabel->setBuddy(node_);
    engineLayout->addWidget(engineLabel);
    engineLayout->addWidget(engine_, 1);
    engineLayout->addWidget(nodeLabel);
    engineLayout->addWidget(node_);
    connect(engine_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index 1 is the precise engine. For any other choice the node goes back to item 0, the
        // mean node, so a true node cannot remain set in a closed list.
        node_->setEnabled(index == 1);
        if (index != 1) node_->setCurrentIndex(0);
    });

    // Ten digits are needed for the upper limit of 1000000000. A larger ten-digit number can be
    // typed, but Whole parses it as long long and refuses it by the rule before it is narrowed to
    // int.
    auto* numberGroup = entry::NewNumberGroup(this, QT_TRANSLATE_NOOP("Entry", "Chart N&umber"),
                                              "chartNumber", 10, chartNumber_);
    chartNumber_->setAccessibleName(entry::Texts::tr("Chart number"));
    Explain(chartNumber_, entry::Texts::tr("Chart number"),
            entry::Texts::tr("Your number for the chart, 0 to 1000000000, printed with it. A new chart takes "
                             "one more than the highest number of the charts open or recently used."));
    auto* buttons = entry::NewOkCancel(this);

    auto* left = new QVBoxLayout;
    left->addWidget(nameGroup);
    left->addWidget(dateGroup);
    left->addWidget(timeGroup);
    left->addWidget(placeGroup);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(typeGroup);
    right->addWidget(notesGroup, 1);
    right->addWidget(ayanamsaGroup);
    right->addWidget(engineGroup);
    right->addWidget(numberGroup);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(columns);

    Load();
    // The same ReadControls serves the problem line and OK, so both apply the same field checks.
    // Here the check is quiet and write is false, which leaves the document alone.
    top->addWidget(entry::NewProblemLine(this, [this] {
        entry::FieldCheck check(this, true);
        ReadControls(check, false);
        return check.Message();
    }));
    top->addWidget(buttons);
}

// Copies the document into the controls; ReadControls is its counterpart, so a new field needs a
// line in both.
void CDataEdit::Load() {
    const chart::CQZDoc& d = doc_;
    name_->setText(entry::FromRecord(d.m_strName));
    secondName_->setText(entry::FromRecord(d.m_strSecondName));
    when_.Load(d.m_natal);
    place_.Load(d.m_natalPlace, d.ZoneEast(d.m_natalPlace), d.m_strPlace);
    SetIndex(dst_, d.m_natal.nDst);
    SetIndex(clock_, d.m_natal.nLmt);
    atlas_->Load(d.m_extension.natalAtlas, d.m_natal, d.m_natalPlace, d.ZoneEast(d.m_natalPlace));
    SetIndex(gender_, d.m_nGender);
    SetIndex(type_, d.m_nPersonType);
    QString notes = entry::FromRecord(d.m_strNotes);
    // The edit box works with single line breaks; FieldCheck::Text turns them back into "\r\n" for
    // the record.
    notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    notes_->setPlainText(notes);
    SetIndex(ayanamsa_, d.m_nAyanamsaType);
    SetIndex(yearType_, d.m_nYearType);
    // Unlike the lists above, any stored engine other than 1 is shown as the classic one instead
    // of as no choice. The node follows: item 1 only if the engine is 1 as well.
    SetIndex(engine_, d.m_extension.engine == 1 ? 1 : 0);
    SetIndex(node_, d.m_extension.engine == 1 && d.m_extension.node == 1 ? 1 : 0);
    // Needed besides the engine list's handler: a new list already stands at 0, so setting 0 sends
    // no change signal and the node list would stay open with the classic engine.
    node_->setEnabled(d.m_extension.engine == 1);
    chartNumber_->setText(QString::number(d.m_nChartNumber));
}

// Closes the dialog only when everything was read and stored. After a failure it stays open, with
// the message already shown by the check.
void CDataEdit::accept() {
    entry::FieldCheck check(this);
    if (ReadControls(check, true)) QDialog::accept();
}

// Reads the controls and returns whether they passed; with write set it also stores them. The
// reading order decides which fault is reported first. After a fault the remaining reads return
// zeros or empty strings at once, so nothing read may be used before Ok() is tested.
bool CDataEdit::ReadControls(entry::FieldCheck& check, bool write) {
    // Everything is read into copies first; the record changes only when every control passed.
    chart::MomentData natal = doc_.m_natal;
    // Starting from the stored place and moment keeps those members that no control here shows.
    chart::PlaceData place = doc_.m_natalPlace;
    double zoneEast = 0.0;
    std::string placeName;

    using chart::FieldId;
    std::string name = check.Text(name_, FieldId::Name, chart::kNameRule);
    std::string secondName = check.Text(secondName_, FieldId::SecondName, chart::kNameRule);
    when_.Read(check, natal);
    place_.Read(check, place, zoneEast, placeName);
    natal.nDst = check.Index(dst_, FieldId::Dst);
    natal.nLmt = check.Index(clock_, FieldId::Lmt);
    const int gender = check.Index(gender_, FieldId::Gender);
    const int type = check.Index(type_, FieldId::PersonType);
    std::string notes = check.Text(notes_, FieldId::Notes, chart::kNotesRule);
    const int ayanamsa = check.Index(ayanamsa_, FieldId::Ayanamsa);
    const int yearType = check.Index(yearType_, FieldId::YearType);
    const int engine = check.Index(engine_, FieldId::Engine);
    // With the classic engine the node list is not read at all, and the mean node is stored.
    const int node = engine == 1 ? check.Index(node_, FieldId::Node) : 0;
    if (engine == 1 && check.Ok()) {
        // Converts the date read above, so it waits for Ok(). Noon of that day is enough here: the
        // limits lie thousands of years apart, and the clock time and zone are not taken into
        // account.
        const double mjd = chart::CalendarToMjd(natal.nYear, natal.nMonth, natal.nDay, 12, 0, 0, natal.nEra);
        // 51544.5 is the epoch J2000.0 as a Modified Julian Date, and a Julian century has 36525
        // days. Noon on 1 January 2100 is 88069.5, which gives exactly 1.0 century.
        check.Require(astro::PreciseEngine(astro::NodeKind::kMean).Covers((mjd - 51544.5) / 36525.0), engine_,
                      FieldId::Engine, tr("the precise engine covers 3000 BC to AD 3000").toStdString());
    }
    const int chartNumber =
        static_cast<int>(check.Whole(chartNumber_, FieldId::ChartNumber, chart::kChartNumberRule));
    // A run for the problem line ends here, before the atlas is asked and before the document
    // changes.
    if (!check.Ok() || !write) return check.Ok();
    // A place of the atlas takes its clock from the zone database for the moment read.
    if (!atlas_->Resolve(natal, place, zoneEast, natal.nDst, natal.nLmt)) return false;

    // From here on nothing can refuse any more, so the fields are stored as one set. The strings
    // are moved and must not be used below.
    doc_.m_strName = std::move(name);
    doc_.m_strSecondName = std::move(secondName);
    doc_.m_natal = natal;
    // Works on the local place, so it has to come before that copy is stored in the document.
    doc_.SetZoneEast(place, zoneEast);
    doc_.m_natalPlace = place;
    doc_.m_strPlace = std::move(placeName);
    doc_.m_extension.natalAtlas = atlas_->Link();
    doc_.m_nGender = gender;
    doc_.m_nPersonType = type;
    doc_.m_strNotes = std::move(notes);
    doc_.m_nAyanamsaType = ayanamsa;
    doc_.m_nYearType = yearType;
    doc_.m_extension.engine = engine;
    doc_.m_extension.node = node;
    doc_.m_nChartNumber = chartNumber;
    return true;
}

}  // namespace qz::app
