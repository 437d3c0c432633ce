// The ephemeris options and their settings.
#include "app/options_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "astro/engine.h"
#include "chart/fields.h"
#include "chart/places.h"

namespace qz::app {

namespace {

// Keeps defaults of the program in QSettings and lets two dialogs edit them. Each dialog fills its
// controls from the stored settings when it is built and writes them back from accept() only, so
// Cancel leaves them as they were. The readers don't trust what they find: an unusable engine or
// node becomes 0, and one bad field drops the whole stored home place in favour of the default.
// The data folder takes a second step after it is stored, when ApplyEphemerisFolder reads it again
// and hands it to the engine.
constexpr const char* kEngineKey = "Ephemeris/engine";
constexpr const char* kNodeKey = "Ephemeris/node";
constexpr const char* kFolderKey = "Ephemeris/folder";
constexpr const char* kHomeGroup = "HomePlace";

// Adds the items in the field's own order, so a row number of the list is the value itself: row 1
// of the engine list is engine 1, which accept() stores as it stands.
QComboBox* FieldList(QWidget* parent, const char* objectName, chart::FieldId field) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    for (const std::string& item : chart::FieldOf(field).items) list->addItem(QString::fromStdString(item));
    return list;
}

}  // namespace

// A missing or unreadable setting gives 0 through toInt, and a number other than 1 is taken as 0
// too. Node 1 counts only beside engine 1: a stored engine 0 with node 1 comes back as 0 and 0.
NewChartEngine DefaultEngine() {
    QSettings settings;
    NewChartEngine choice;
    choice.engine = settings.value(kEngineKey, 0).toInt() == 1 ? 1 : 0;
    choice.node = choice.engine == 1 && settings.value(kNodeKey, 0).toInt() == 1 ? 1 : 0;
    return choice;
}

void SetDefaultEngine(NewChartEngine choice) {
    QSettings settings;
    settings.setValue(kEngineKey, choice.engine);
    // Engine 0 clears the stored node, so a later change to engine 1 doesn't bring back an old
    // node choice.
    settings.setValue(kNodeKey, choice.engine == 1 ? choice.node : 0);
}

QString EphemerisFolderSetting() {
    return QSettings().value(kFolderKey).toString();
}

// Reads the folder from the settings, so a new one must be stored before this is called. An unset
// folder is passed on as an empty string.
void ApplyEphemerisFolder() {
    astro::SetEphemerisFolder(QDir::toNativeSeparators(EphemerisFolderSetting()).toStdString());
}

chart::HomePlace HomePlaceSetting() {
    QSettings settings;
    settings.beginGroup(QString::fromLatin1(kHomeGroup));
    chart::HomePlace home;
    // The name key marks that a place was stored at all; without it the default place is returned
    // before the other keys are looked at.
    if (!settings.contains(QStringLiteral("name"))) return home;
    bool ok = true;
    // A bad value clears the shared ok instead of ending the read, and a missing key fails the
    // same way because toInt doesn't parse it. The value is returned even so: 300 for latDeg would
    // be cut to 44 by the cast below, but p is thrown away once ok is false.
    const auto number = [&settings, &ok](const char* key, int lo, int hi) {
        bool parsed = false;
        const int v = settings.value(QString::fromLatin1(key)).toInt(&parsed);
        if (!parsed || v < lo || v > hi) ok = false;
        return v;
    };
    chart::PlaceData p;
    p.nPlaceIndex = number("index", -1, chart::kPlaceCount - 1);
    // Degrees and minutes carry no sign; the hemisphere stands in the south and west flags, so 43
    // degrees south is latDeg 43 with south 1. The limits reach 89 degrees 59 minutes of latitude
    // and 179 degrees 59 minutes of longitude.
    p.nLatDeg = static_cast<std::uint8_t>(number("latDeg", 0, 89));
    p.nLatMin = static_cast<std::uint8_t>(number("latMin", 0, 59));
    p.bSouth = static_cast<std::int8_t>(number("south", 0, 1));
    p.nLonDeg = static_cast<std::uint8_t>(number("lonDeg", 0, 179));
    p.nLonMin = static_cast<std::uint8_t>(number("lonMin", 0, 59));
    p.bWest = static_cast<std::int8_t>(number("west", 0, 1));
    bool parsed = false;
    const double zone = settings.value(QStringLiteral("zone")).toDouble(&parsed);
    // The rule is tested on the double as stored, before it is narrowed to the float of the
    // record.
    if (!parsed || !chart::kZoneRule.Holds(zone)) ok = false;
    // The length limit applies to the record's form of the name, so the text is converted before
    // it is measured.
    const std::string name = entry::ToRecord(settings.value(QStringLiteral("name")).toString());
    if (!ok || name.size() > chart::kNameRule.hi) return home;
    p.fZone = static_cast<float>(zone);
    return chart::HomePlace{p, name};
}

// The keys and units must match those HomePlaceSetting reads: a key renamed here alone would make
// the reader reject the place and return the default. The small integer fields are widened to int,
// the type the reader asks for.
void SetHomePlaceSetting(const chart::HomePlace& home) {
    QSettings settings;
    settings.beginGroup(QString::fromLatin1(kHomeGroup));
    settings.setValue(QStringLiteral("name"), entry::FromRecord(home.name));
    settings.setValue(QStringLiteral("index"), home.place.nPlaceIndex);
    settings.setValue(QStringLiteral("latDeg"), int(home.place.nLatDeg));
    settings.setValue(QStringLiteral("latMin"), int(home.place.nLatMin));
    settings.setValue(QStringLiteral("south"), int(home.place.bSouth));
    settings.setValue(QStringLiteral("lonDeg"), int(home.place.nLonDeg));
    settings.setValue(QStringLiteral("lonMin"), int(home.place.nLonMin));
    settings.setValue(QStringLiteral("west"), int(home.place.bWest));
    settings.setValue(QStringLiteral("zone"), static_cast<double>(home.place.fZone));
}

HomePlaceDialog::HomePlaceDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Home Place"));
    auto* intro = new QLabel(QStringLiteral("New charts are made at this place, and Current Transit is taken "
                                            "for it. Choose a place of the list or type one."),
                             this);
    intro->setWordWrap(true);
    auto* group = new QGroupBox(QStringLiteral("&Place"), this);
    auto* grid = new QGridLayout(group);
    place_.Build(group, grid, 0);

    auto* buttons = entry::NewOkCancel(this);
    QPushButton* defaults = buttons->addButton(QDialogButtonBox::RestoreDefaults);
    defaults->setObjectName(QStringLiteral("restoreDefaults"));
    entry::Explain(defaults, QStringLiteral("Restore Defaults"),
                   QStringLiteral("Shows the default home place, Vladivostok; OK then takes it."));
    // Only the controls and loaded_ change here; the settings keep the old place until OK.
    connect(defaults, &QPushButton::clicked, this, [this] { Load(chart::HomePlace{}); });

    auto* top = new QVBoxLayout(this);
    top->addWidget(intro);
    top->addWidget(group);
    Load(HomePlaceSetting());
    // The problem line goes through the same ReadControls as accept(), with write false, so its
    // message and the test on OK follow one set of rules and nothing is stored.
    top->addWidget(entry::NewProblemLine(this, [this] {
        entry::FieldCheck check(this, true);
        ReadControls(check, false);
        return check.Message();
    }));
    top->addWidget(buttons);
}

void HomePlaceDialog::Load(const chart::HomePlace& home) {
    // Kept so that ReadControls can tell whether the user ended on the row the dialog was loaded
    // with.
    loaded_ = home;
    place_.Load(home.place, home.place.fZone, home.name);
}

// A failed check leaves the dialog open with the settings untouched.
void HomePlaceDialog::accept() {
    entry::FieldCheck check(this);
    if (ReadControls(check, true)) QDialog::accept();
}

// Returns whether the fields pass; with write true it also stores the place, but only after they
// have passed.
bool HomePlaceDialog::ReadControls(entry::FieldCheck& check, bool write) {
    chart::HomePlace home;
    double zoneEast = 0.0;
    place_.Read(check, home.place, zoneEast, home.name);
    check.Require(!home.name.empty() && home.name.size() <= chart::kNameRule.hi, place_.list(), "Place",
                  "give the place a name of 1 to 30 characters");
    if (!check.Ok() || !write) return check.Ok();
    home.place.fZone = static_cast<float>(zoneEast);
    // A row of the table that was left as it is keeps its index (and the default its Latin name).
    const int row = place_.list()->currentIndex();
    // An editable list can keep its current row while the text is changed, so the text must still
    // equal the row's own before the row counts as chosen.
    if (row >= 0 && place_.list()->currentText() == place_.list()->itemText(row)) {
        chart::PlaceData tableRow;
        chart::ApplyPlaceRow(row, tableRow);
        // One differing coordinate or zone means the place is no longer the table's, and the index
        // isn't set to the row. The zone was narrowed to float above, so two floats are compared.
        if (tableRow.nLatDeg == home.place.nLatDeg && tableRow.nLatMin == home.place.nLatMin &&
            tableRow.nLonDeg == home.place.nLonDeg && tableRow.nLonMin == home.place.nLonMin &&
            tableRow.bSouth == home.place.bSouth && tableRow.bWest == home.place.bWest &&
            tableRow.fZone == home.place.fZone) {
            home.place.nPlaceIndex = row;
            // With the default loaded (row 2) and left alone, row equals the loaded index and the
            // Latin name is kept instead of the list's spelling. Another row keeps the name read
            // from the controls.
            if (row == loaded_.place.nPlaceIndex) home.name = loaded_.name;
        }
    }
    SetHomePlaceSetting(home);
    return true;
}

OptionsDialog::OptionsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Ephemeris Options"));
    engine_ = FieldList(this, "engine", chart::FieldId::Engine);
    entry::Explain(engine_, QStringLiteral("Ephemeris of new charts"),
                   QStringLiteral("The engine a new chart starts with: the classic series, or the precise "
                                  "engine (Swiss Ephemeris, 3000 BC to AD 3000). Each chart keeps its own "
                                  "choice, which Chart Data Edit changes."));
    node_ = FieldList(this, "node", chart::FieldId::Node);
    entry::Explain(node_, QStringLiteral("Node"),
                   QStringLiteral("Rahu and Ketu of new charts at the mean node, or (with the precise "
                                  "engine) at the true node."));
    folder_ = new QLineEdit(EphemerisFolderSetting(), this);
    folder_->setObjectName(QStringLiteral("folder"));
    folder_->setPlaceholderText(QStringLiteral("none: the built-in ephemeris"));
    entry::Explain(folder_, QStringLiteral("Swiss Ephemeris files"),
                   QStringLiteral("The folder of the Swiss Ephemeris data files (*.se1) the precise engine "
                                  "reads; empty for its built-in ephemeris."));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
    browse->setObjectName(QStringLiteral("browse"));
    entry::Explain(browse, QStringLiteral("Browse"), QStringLiteral("Chooses the folder of the data files."));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString dir =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Ephemeris files"), folder_->text());
        // A cancelled folder dialog returns an empty string, which must not wipe the folder
        // already entered.
        if (!dir.isEmpty()) folder_->setText(dir);
    });
    connect(engine_, &QComboBox::currentIndexChanged, this, [this](int index) {
        node_->setEnabled(index == 1);
        // Node 1 goes with engine 1 only, so leaving that engine puts the list back to node 0 as
        // well as disabling it.
        if (index != 1) node_->setCurrentIndex(0);
    });
    const NewChartEngine choice = DefaultEngine();
    engine_->setCurrentIndex(choice.engine);
    node_->setCurrentIndex(choice.node);
    // Set by hand because currentIndexChanged isn't emitted when the index stays the same: with
    // engine 0 the list is already at row 0, and the handler above wouldn't run to disable the
    // node.
    node_->setEnabled(choice.engine == 1);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Ephemeris of new charts:"), engine_);
    form->addRow(QStringLiteral("&Node:"), node_);
    form->addRow(QStringLiteral("&Swiss Ephemeris files:"), folderRow);
    // A form row that holds a layout gets no buddy by itself; without this the label's Alt+S would
    // not reach the folder field.
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(folderRow))) label->setBuddy(folder_);
    auto* note = new QLabel(
        QStringLiteral("Without files the precise engine uses its built-in ephemeris (3000 BC to AD 3000). "
                       "The SE_EPHE_PATH environment variable, when set, wins over this folder."),
        this);
    note->setWordWrap(true);
    auto* buttons = entry::NewOkCancel(this);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(note);
    top->addWidget(buttons);
}

void OptionsDialog::accept() {
    SetDefaultEngine({engine_->currentIndex(), node_->currentIndex()});
    // Must come before ApplyEphemerisFolder, which would otherwise pass on the old folder.
    // Trimming turns a field of blanks into the empty setting.
    QSettings().setValue(kFolderKey, folder_->text().trimmed());
    ApplyEphemerisFolder();
    QDialog::accept();
}

}  // namespace qz::app
