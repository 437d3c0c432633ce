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
#include <QVBoxLayout>
#include <cmath>

#include "astro/engine.h"
#include "chart/cp1251.h"
#include "chart/places.h"

namespace qz::app {

namespace entry {

QString FromRecord(const std::string& cp1251) {
    return QString::fromStdString(chart::Cp1251ToUtf8(cp1251));
}

std::string ToRecord(const QString& text) {
    return chart::Utf8ToCp1251(text.toStdString());
}

void FieldCheck::Fail(QWidget* control, std::string_view title, const std::string& what) {
    ok_ = false;
    std::string message(title);
    message += ": ";
    message += what;
    message += '.';
    QMessageBox::warning(dialog_, QStringLiteral("QZ"), QString::fromStdString(message));
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

void FieldCheck::Require(bool good, QWidget* control, chart::FieldId field, const std::string& what) {
    if (ok_ && !good) Fail(control, chart::FieldOf(field).title, what);
}

long long FieldCheck::Whole(QLineEdit* edit, chart::FieldId field, const chart::ValueRule& rule) {
    if (!ok_) return 0;
    bool parsed = false;
    const QString text = edit->text().trimmed();
    const long long value = text.toLongLong(&parsed, 10);
    if (!parsed) {
        Fail(edit, chart::FieldOf(field).title, rule.NotWhole(text.toStdString()));
        return 0;
    }
    if (!rule.Holds(static_cast<double>(value))) {
        Fail(edit, chart::FieldOf(field).title, rule.Outside(std::to_string(value)));
        return 0;
    }
    return value;
}

double FieldCheck::Zone(QLineEdit* edit, bool west) {
    if (!ok_) return 0.0;
    const chart::FieldRule& field = chart::FieldOf(chart::FieldId::Zone);
    const std::string text = edit->text().trimmed().toStdString();
    try {
        return chart::ZoneHoursEast(std::get<chart::ZoneValue>(field.parse(field, text)), west);
    } catch (const chart::FieldError& e) {
        Fail(edit, field.title, e.what());
        return 0.0;
    }
}

std::string FieldCheck::CheckedText(QWidget* control, const QString& text, chart::FieldId field,
                                    const chart::ValueRule& rule) {
    if (!ok_) return {};
    std::string record = ToRecord(text);
    if (static_cast<double>(record.size()) > rule.hi) {
        Fail(control, chart::FieldOf(field).title, rule.TooLong(record.size()));
        return {};
    }
    if (const std::string fault = chart::TextFault(record); !fault.empty()) {
        Fail(control, chart::FieldOf(field).title, fault);
        return {};
    }
    return record;
}

std::string FieldCheck::Text(QLineEdit* edit, chart::FieldId field, const chart::ValueRule& rule) {
    return CheckedText(edit, edit->text(), field, rule);
}

std::string FieldCheck::Text(QPlainTextEdit* edit, chart::FieldId field, const chart::ValueRule& rule) {
    // The record keeps the line breaks of a multi-line text as "\r\n", and each counts two characters.
    QString plain = edit->toPlainText();
    plain.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return CheckedText(edit, plain, field, rule);
}

int FieldCheck::Index(QComboBox* list, chart::FieldId field) {
    return Index(list, chart::FieldOf(field).title);
}

int FieldCheck::Index(QComboBox* list, std::string_view title) {
    if (!ok_) return 0;
    const int index = list->currentIndex();
    if (index < 0) {
        Fail(list, title, "choose one of the items of the list");
        return 0;
    }
    return index;
}

QLineEdit* NewNumberEdit(QWidget* parent, const char* objectName, int digits) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    const int width = edit->fontMetrics().horizontalAdvance(QString(digits + 1, QLatin1Char('0')));
    edit->setMinimumWidth(width + 12);
    edit->setMaximumWidth(std::max(width + 12, 60) * 2);
    return edit;
}

QComboBox* NewList(QWidget* parent, const char* objectName, std::initializer_list<const char*> items) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    for (const char* item : items) list->addItem(QString::fromUtf8(item));
    return list;
}

QComboBox* NewList(QWidget* parent, const char* objectName, chart::FieldId field) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    for (const std::string& item : chart::FieldOf(field).items) list->addItem(QString::fromStdString(item));
    return list;
}

void PlaceControls::Build(QWidget* parent, QGridLayout* grid, int firstRow) {
    list_ = new QComboBox(parent);
    list_->setObjectName(QStringLiteral("place"));
    list_->setEditable(true);
    list_->setInsertPolicy(QComboBox::NoInsert);  // a typed name is a name, not a new row
    list_->setMaxVisibleItems(20);
    for (const chart::PlaceRow& row : chart::PlaceTable()) list_->addItem(FromRecord(row.name));
    list_->setCurrentIndex(-1);

    zone_ = NewNumberEdit(parent, "zone", 4);
    latDeg_ = NewNumberEdit(parent, "latDeg", 2);
    latMin_ = NewNumberEdit(parent, "latMin", 2);
    northSouth_ = NewList(parent, "northSouth", chart::FieldId::Lat);
    lonDeg_ = NewNumberEdit(parent, "lonDeg", 3);
    lonMin_ = NewNumberEdit(parent, "lonMin", 2);
    eastWest_ = NewList(parent, "eastWest", chart::FieldId::Lon);

    grid->addWidget(list_, firstRow, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Zone:"), parent), firstRow + 1, 0);
    grid->addWidget(zone_, firstRow + 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Latitude:"), parent), firstRow + 2, 0);
    grid->addWidget(latDeg_, firstRow + 2, 1);
    grid->addWidget(latMin_, firstRow + 2, 2);
    grid->addWidget(northSouth_, firstRow + 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Longitude:"), parent), firstRow + 3, 0);
    grid->addWidget(lonDeg_, firstRow + 3, 1);
    grid->addWidget(lonMin_, firstRow + 3, 2);
    grid->addWidget(eastWest_, firstRow + 3, 3);

    // A row chosen from the list (again, too) fills the coordinates and the zone.
    QObject::connect(list_, &QComboBox::activated, parent, [this](int row) { ApplyRow(row); });
    QObject::connect(list_, &QComboBox::currentIndexChanged, parent, [this](int row) { ApplyRow(row); });
}

void PlaceControls::Load(const chart::PlaceData& place, double zoneEast, const std::string& name) {
    const QSignalBlocker block(list_);
    if (place.nPlaceIndex >= 0 && place.nPlaceIndex < chart::kPlaceCount) {
        list_->setCurrentIndex(place.nPlaceIndex);
    } else {
        list_->setCurrentIndex(-1);
        list_->setEditText(FromRecord(name));
    }
    zone_->setText(QString::fromStdString(chart::ZoneText(zoneEast, place.bWest == 1)));
    latDeg_->setText(QString::number(place.nLatDeg));
    latMin_->setText(QString::number(place.nLatMin));
    northSouth_->setCurrentIndex(place.bSouth == 0 || place.bSouth == 1 ? place.bSouth : -1);
    lonDeg_->setText(QString::number(place.nLonDeg));
    lonMin_->setText(QString::number(place.nLonMin));
    eastWest_->setCurrentIndex(place.bWest == 0 || place.bWest == 1 ? place.bWest : -1);
}

void PlaceControls::ApplyRow(int row) {
    if (row < 0 || row >= chart::kPlaceCount) return;
    chart::PlaceData place;
    chart::ApplyPlaceRow(row, place);
    zone_->setText(QString::fromStdString(chart::ZoneText(place.fZone, place.bWest == 1)));
    latDeg_->setText(QString::number(place.nLatDeg));
    latMin_->setText(QString::number(place.nLatMin));
    northSouth_->setCurrentIndex(place.bSouth);
    lonDeg_->setText(QString::number(place.nLonDeg));
    lonMin_->setText(QString::number(place.nLonMin));
    eastWest_->setCurrentIndex(place.bWest);
}

void PlaceControls::Read(FieldCheck& check, chart::PlaceData& place, double& zoneEast,
                         std::string& name) const {
    // The edit field shows the chosen row's name until something else is typed over it.
    name = ToRecord(list_->currentText());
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
}

void SetIndex(QComboBox* list, int index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

QGroupBox* NewNumberGroup(QWidget* parent, const char* title, const char* objectName, int digits,
                          QLineEdit*& edit) {
    auto* group = new QGroupBox(QString::fromUtf8(title), parent);
    auto* layout = new QHBoxLayout(group);
    edit = NewNumberEdit(group, objectName, digits);
    layout->addWidget(edit);
    layout->addStretch();
    return group;
}

QDialogButtonBox* NewOkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

void ClockControls::Build(QWidget* parent, QGroupBox*& dateGroup, QGroupBox*& timeGroup) {
    dateGroup = new QGroupBox(QStringLiteral("Date: DD.MM.YYYY"), parent);
    auto* dateLayout = new QHBoxLayout(dateGroup);
    day_ = NewNumberEdit(dateGroup, "day", 2);
    month_ = NewNumberEdit(dateGroup, "month", 2);
    year_ = NewNumberEdit(dateGroup, "year", 4);
    era_ = NewList(dateGroup, "era", chart::FieldId::Bc);
    for (QWidget* w : {static_cast<QWidget*>(day_), static_cast<QWidget*>(month_),
                       static_cast<QWidget*>(year_), static_cast<QWidget*>(era_)})
        dateLayout->addWidget(w);
    dateLayout->addStretch();

    timeGroup = new QGroupBox(QStringLiteral("Time"), parent);
    auto* timeLayout = new QHBoxLayout(timeGroup);
    hour_ = NewNumberEdit(timeGroup, "hour", 2);
    minute_ = NewNumberEdit(timeGroup, "minute", 2);
    second_ = NewNumberEdit(timeGroup, "second", 2);
    timeLayout->addWidget(hour_);
    timeLayout->addWidget(minute_);
    timeLayout->addWidget(second_);
    timeLayout->addStretch();
}

void ClockControls::Load(const chart::MomentData& m) {
    day_->setText(QString::number(m.nDay));
    month_->setText(QString::number(m.nMonth));
    year_->setText(QString::number(m.nYear));
    SetIndex(era_, m.nEra);
    hour_->setText(QString::number(m.nHour));
    minute_->setText(QString::number(m.nMinute));
    second_->setText(QString::number(m.nSecond));
}

void ClockControls::Read(FieldCheck& check, chart::MomentData& m) const {
    using chart::FieldId;
    m.nDay = static_cast<int>(check.Whole(day_, FieldId::Date, chart::kDayRule));
    m.nMonth = static_cast<int>(check.Whole(month_, FieldId::Date, chart::kMonthRule));
    m.nYear = static_cast<int>(check.Whole(year_, FieldId::Date, chart::kYearRule));
    m.nEra = check.Index(era_, FieldId::Bc);
    m.nHour = static_cast<int>(check.Whole(hour_, FieldId::Time, chart::kHourRule));
    m.nMinute = static_cast<int>(check.Whole(minute_, FieldId::Time, chart::kMinuteRule));
    m.nSecond = static_cast<int>(check.Whole(second_, FieldId::Time, chart::kSecondRule));
}

}  // namespace entry

using entry::NewList;
using entry::NewNumberEdit;
using entry::SetIndex;

namespace {

QGroupBox* NewGroup(const char* title, QWidget* parent) {
    return new QGroupBox(QString::fromUtf8(title), parent);
}

}  // namespace

CDataEdit::CDataEdit(chart::CQZDoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setWindowTitle(QStringLiteral("Chart Data Edit"));

    auto* nameGroup = NewGroup("Name and Second Name", this);
    auto* nameLayout = new QVBoxLayout(nameGroup);
    name_ = new QLineEdit(nameGroup);
    name_->setObjectName(QStringLiteral("name"));
    secondName_ = new QLineEdit(nameGroup);
    secondName_->setObjectName(QStringLiteral("secondName"));
    nameLayout->addWidget(name_);
    nameLayout->addWidget(secondName_);

    QGroupBox* dateGroup;
    QGroupBox* timeGroup;
    when_.Build(this, dateGroup, timeGroup);

    auto* placeGroup = NewGroup("Place", this);
    auto* placeLayout = new QGridLayout(placeGroup);
    // The country list is offered as it always was; it neither filters the places nor is stored.
    country_ = NewList(placeGroup, "country", {"Russia", "USA", "India"});
    placeLayout->addWidget(country_, 0, 0, 1, 4);
    place_.Build(placeGroup, placeLayout, 1);
    dst_ = NewList(placeGroup, "dst", chart::FieldId::Dst);
    clock_ = NewList(placeGroup, "clock", chart::FieldId::Lmt);
    placeLayout->addWidget(dst_, 5, 1);
    placeLayout->addWidget(clock_, 5, 2);

    auto* typeGroup = NewGroup("Gender and Type", this);
    auto* typeLayout = new QHBoxLayout(typeGroup);
    gender_ = NewList(typeGroup, "gender", chart::FieldId::Gender);
    type_ = NewList(typeGroup, "type", chart::FieldId::PersonType);
    typeLayout->addWidget(gender_);
    typeLayout->addWidget(type_, 1);

    auto* notesGroup = NewGroup("Notes", this);
    auto* notesLayout = new QVBoxLayout(notesGroup);
    notes_ = new QPlainTextEdit(notesGroup);
    notes_->setObjectName(QStringLiteral("notes"));
    notesLayout->addWidget(notes_);

    auto* ayanamsaGroup = NewGroup("Ayanamsa and Year Type", this);
    auto* ayanamsaLayout = new QHBoxLayout(ayanamsaGroup);
    ayanamsa_ = NewList(ayanamsaGroup, "ayanamsa", chart::FieldId::Ayanamsa);
    yearType_ = NewList(ayanamsaGroup, "yearType", chart::FieldId::YearType);
    ayanamsaLayout->addWidget(ayanamsa_);
    ayanamsaLayout->addWidget(yearType_);

    // The true node is the precise engine's: the node list is open only with it.
    auto* engineGroup = NewGroup("Ephemeris", this);
    auto* engineLayout = new QHBoxLayout(engineGroup);
    engine_ = NewList(engineGroup, "engine", chart::FieldId::Engine);
    node_ = NewList(engineGroup, "node", chart::FieldId::Node);
    engineLayout->addWidget(new QLabel(QStringLiteral("Ephemeris:"), engineGroup));
    engineLayout->addWidget(engine_, 1);
    engineLayout->addWidget(new QLabel(QStringLiteral("Node:"), engineGroup));
    engineLayout->addWidget(node_);
    connect(engine_, &QComboBox::currentIndexChanged, this, [this](int index) {
        node_->setEnabled(index == 1);
        if (index != 1) node_->setCurrentIndex(0);
    });

    auto* numberGroup = entry::NewNumberGroup(this, "Chart Number", "chartNumber", 10, chartNumber_);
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
    top->addWidget(buttons);

    Load();
}

void CDataEdit::Load() {
    const chart::CQZDoc& d = doc_;
    name_->setText(entry::FromRecord(d.m_strName));
    secondName_->setText(entry::FromRecord(d.m_strSecondName));
    when_.Load(d.m_natal);
    place_.Load(d.m_natalPlace, d.ZoneEast(d.m_natalPlace), d.m_strPlace);
    SetIndex(dst_, d.m_natal.nDst);
    SetIndex(clock_, d.m_natal.nLmt);
    SetIndex(gender_, d.m_nGender);
    SetIndex(type_, d.m_nPersonType);
    QString notes = entry::FromRecord(d.m_strNotes);
    notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    notes_->setPlainText(notes);
    SetIndex(ayanamsa_, d.m_nAyanamsaType);
    SetIndex(yearType_, d.m_nYearType);
    SetIndex(engine_, d.m_extension.engine == 1 ? 1 : 0);
    SetIndex(node_, d.m_extension.engine == 1 && d.m_extension.node == 1 ? 1 : 0);
    node_->setEnabled(d.m_extension.engine == 1);
    chartNumber_->setText(QString::number(d.m_nChartNumber));
}

void CDataEdit::accept() {
    // Everything is read into copies first; the record changes only when every control passed.
    entry::FieldCheck check(this);
    chart::MomentData natal = doc_.m_natal;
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
    const int node = engine == 1 ? check.Index(node_, FieldId::Node) : 0;
    if (engine == 1 && check.Ok()) {
        const double mjd = chart::CalendarToMjd(natal.nYear, natal.nMonth, natal.nDay, 12, 0, 0, natal.nEra);
        check.Require(astro::PreciseEngine(astro::NodeKind::kMean).Covers((mjd - 51544.5) / 36525.0), engine_,
                      FieldId::Engine, "the precise engine covers 3000 BC to AD 3000");
    }
    const int chartNumber =
        static_cast<int>(check.Whole(chartNumber_, FieldId::ChartNumber, chart::kChartNumberRule));
    if (!check.Ok()) return;

    doc_.m_strName = std::move(name);
    doc_.m_strSecondName = std::move(secondName);
    doc_.m_natal = natal;
    doc_.SetZoneEast(place, zoneEast);
    doc_.m_natalPlace = place;
    doc_.m_strPlace = std::move(placeName);
    doc_.m_nGender = gender;
    doc_.m_nPersonType = type;
    doc_.m_strNotes = std::move(notes);
    doc_.m_nAyanamsaType = ayanamsa;
    doc_.m_nYearType = yearType;
    doc_.m_extension.engine = engine;
    doc_.m_extension.node = node;
    doc_.m_nChartNumber = chartNumber;
    QDialog::accept();
}

}  // namespace qz::app
