// The Find Event dialog.
#include "app/find_event.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart/names.h"
#include "chart/vargas.h"

namespace qz::app {

namespace {

using events::EventKind;

// The kinds in the list's order.
constexpr EventKind kKinds[] = {EventKind::kSign,  EventKind::kNakshatra, EventKind::kPada,
                                EventKind::kVarga, EventKind::kStation,   EventKind::kDasa,
                                EventKind::kTithi};
// Runs parallel to kKinds: the constructor fills the What list from these texts, while KindIndex
// and Query translate its row through kKinds. Row 4, "Turns retrograde or direct", stands for
// kStation. A kind added or moved in one array must be added or moved at the same place in the
// other.
const char* const kKindNames[] = {
    "Enters a sign",
    "Enters a nakshatra",
    "Enters a pada",
    "Enters a sign of a varga",
    "Turns retrograde or direct",
    "A Vimsottari period begins",
    "The Moon reaches a tithi",
};

// The inverse of kKinds[row]: a linear scan that finds the row showing a kind.
int KindIndex(EventKind kind) {
    for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i) {
        if (kKinds[i] == kind) return i;
    }
    // A kind without an entry falls back to row 0, entering a sign, so the list still gets a valid
    // selection.
    return 0;
}

// Each byte becomes one character, so the texts passed in must be ASCII or Latin-1; multi-byte
// UTF-8 would come out as separate wrong characters.
QString Latin(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

// A name's position in the list is its meaning: the dialog puts "Any" ahead of these names and
// turns the row back into a target by subtracting one. Reordering the names would therefore change
// what is searched for.
QStringList TargetNames(EventKind kind) {
    QStringList names;
    switch (kind) {
        case EventKind::kSign:
        case EventKind::kVarga:
            for (int s = 0; s < 12; ++s) names << Latin(chart::SignName(s));
            break;
        case EventKind::kNakshatra:
            for (int n = 0; n < 27; ++n) names << Latin(chart::NakshatraName(n));
            break;
        case EventKind::kPada:
            // Padas are numbered through all the nakshatras, four to each, 27 * 4 = 108. For p =
            // 5, p / 4 picks nakshatra 1 and p % 4 + 1 gives pada 2 of it.
            for (int p = 0; p < 108; ++p)
                names << QStringLiteral("%1 %2").arg(Latin(chart::NakshatraName(p / 4))).arg(p % 4 + 1);
            break;
        case EventKind::kStation:
            names << QStringLiteral("Retrograde") << QStringLiteral("Direct");
            break;
        case EventKind::kDasa:
            // These take targets 0, 1 and 2. "Any period" is a target of its own, distinct from
            // the "Any" row of the dialog, which gives -1.
            names << QStringLiteral("Dasa") << QStringLiteral("Bhukti or dasa")
                  << QStringLiteral("Any period");
            break;
        case EventKind::kTithi:
            // The names are cut out of full event descriptions. The prefix "Moon reaches tithi "
            // is 19 characters long, which is the count dropped by mid(), so the cut depends on
            // DescribeEvent keeping that wording.
            for (int d = 0; d < 30; ++d) {
                events::Event e;
                e.kind = EventKind::kTithi;
                e.index = d;
                // "Moon reaches tithi 5 (Shukla Panchami)" -> "5 (Shukla Panchami)".
                names << QString::fromStdString(events::DescribeEvent(e)).mid(19);
            }
            break;
    }
    return names;
}

// The lists are filled first, then set from the query, and only then is the kind's change signal
// connected. The search function is kept for the dialog's lifetime, so whatever it refers to must
// live as long.
CFindEvent::CFindEvent(const events::EventQuery& query, Search search, QWidget* parent)
    : QDialog(parent), search_(std::move(search)) {
    setWindowTitle(QStringLiteral("Find Event"));

    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("kind"));
    for (const char* name : kKindNames) kind_->addItem(Latin(name));
    body_ = new QComboBox(this);
    body_->setObjectName(QStringLiteral("body"));
    // The row is the body number itself, which Query returns without translation, so no row may be
    // inserted or sorted here.
    for (int b = 0; b < events::kEventBodyCount; ++b) body_->addItem(Latin(chart::BodyName(b)));
    varga_ = new QComboBox(this);
    varga_->setObjectName(QStringLiteral("varga"));
    // Row 0 is kFirstVargaEntry; Query adds that offset back to the row.
    for (int k = chart::kFirstVargaEntry; k <= chart::kLastVargaEntry; ++k) {
        const QString code = QStringLiteral("D-%1").arg(events::VargaDivisor(k));
        // An entry with an empty name is listed by its division code alone. The test reads the
        // first character, so the name must not be a null pointer.
        const char* name = chart::VargaName(k);
        varga_->addItem(*name ? code + QStringLiteral(" ") + Latin(name) : code);
    }
    target_ = new QComboBox(this);
    target_->setObjectName(QStringLiteral("target"));
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("result"));
    result_->setWordWrap(true);
    result_->setMinimumWidth(380);

    kind_->setWhatsThis(QStringLiteral(
        "<b>What</b><p>The moment to look for: a body entering a sign, a nakshatra, a pada or a sign of a "
        "divisional chart, a planet turning retrograde or direct, a dasa, bhukti or antardasa of the birth "
        "beginning, or the Moon reaching a tithi.</p>"));
    body_->setWhatsThis(
        QStringLiteral("<b>Body</b><p>The body that moves: the Lagna of the transit place, the Sun .. Pluto "
                       "or the nodes.</p>"));
    varga_->setWhatsThis(
        QStringLiteral("<b>Varga</b><p>The divisional chart whose signs the body enters.</p>"));
    target_->setWhatsThis(QStringLiteral(
        "<b>Entering</b><p>Any change, or only the one into this sign, nakshatra, pada, station, period "
        "or tithi.</p>"));

    auto* form = new QFormLayout;
    // The buddy link makes the letter after & in the label a shortcut that moves the focus to the
    // control.
    auto add = [&](const char* label, QWidget* w) {
        auto* l = new QLabel(Latin(label), this);
        l->setBuddy(w);
        form->addRow(l, w);
    };
    add("&What:", kind_);
    add("&Body:", body_);
    add("&Varga:", varga_);
    add("&Entering:", target_);

    auto* buttons = new QDialogButtonBox(this);
    // ActionRole buttons neither accept nor reject the dialog, so it stays open between searches.
    previous_ = buttons->addButton(QStringLiteral("Find &Previous"), QDialogButtonBox::ActionRole);
    next_ = buttons->addButton(QStringLiteral("Find &Next"), QDialogButtonBox::ActionRole);
    previous_->setObjectName(QStringLiteral("findPrevious"));
    next_->setObjectName(QStringLiteral("findNext"));
    // Enter in the dialog runs the forward search.
    next_->setDefault(true);
    previous_->setWhatsThis(
        QStringLiteral("<b>Find Previous</b><p>Moves the transit back to the last such "
                       "moment before it (Shift+F8 repeats it later).</p>"));
    next_->setWhatsThis(
        QStringLiteral("<b>Find Next</b><p>Moves the transit on to the next such moment after it (F8 repeats "
                       "it later).</p>"));
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    // Close ends the dialog as accepted, whereas Escape still takes QDialog's usual path and
    // rejects it.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(next_, &QPushButton::clicked, this, [this] { Find(true); });
    connect(previous_, &QPushButton::clicked, this, [this] { Find(false); });

    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(result_);
    top->addWidget(buttons);

    // The kind goes first because the target list depends on it.
    kind_->setCurrentIndex(KindIndex(query.kind));
    // A query for a dasa or tithi carries body -1; the Moon is then preselected for when the user
    // switches to a kind that needs a body.
    body_->setCurrentIndex(query.body >= 0 ? query.body : chart::kBodyMoon);
    // A varga number below the first entry selects the first row instead of a negative one.
    varga_->setCurrentIndex(std::max(0, query.varga - chart::kFirstVargaEntry));
    // Must come between setting the kind and setting the target: it rebuilds the target list and
    // resets it to "Any", which would discard a target chosen earlier.
    KindChanged();
    // Row 0 is "Any", so target -1 selects row 0 and target 4 selects row 5.
    target_->setCurrentIndex(query.target + 1);
    // Connected last, so the initial setup fills the target list just once, by the direct call
    // above.
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { KindChanged(); });
}

// Targets of different kinds share the same numbers, so a changed kind does not carry the old
// selection over but starts again at "Any".
void CFindEvent::KindChanged() {
    // A combo box without a selection reports -1, which would index before the array.
    const EventKind kind = kKinds[std::max(0, kind_->currentIndex())];
    // The same two kinds for which Query sends -1 as the body; the two conditions must agree.
    body_->setEnabled(kind != EventKind::kDasa && kind != EventKind::kTithi);
    varga_->setEnabled(kind == EventKind::kVarga);
    target_->clear();
    target_->addItem(QStringLiteral("Any"));
    target_->addItems(TargetNames(kind));
    target_->setCurrentIndex(0);
}

// Reads the controls afresh at each call. The varga is filled in for every kind, even while its
// list is disabled, so it matters only together with kVarga.
events::EventQuery CFindEvent::Query() const {
    events::EventQuery q;
    q.kind = kKinds[std::max(0, kind_->currentIndex())];
    q.body = q.kind == EventKind::kDasa || q.kind == EventKind::kTithi ? -1 : body_->currentIndex();
    q.varga = varga_->currentIndex() + chart::kFirstVargaEntry;
    // Undoes the "Any" row: row 0 gives -1, row 3 gives target 2.
    q.target = target_->currentIndex() - 1;
    return q;
}

QString CFindEvent::Result() const {
    return result_->text();
}

// The search runs within this call, and the previous result stays in the label until it returns.
// An empty search function would throw here, so the constructor must be given a callable one.
void CFindEvent::Find(bool forward) {
    result_->setText(search_(Query(), forward));
}

}  // namespace qz::app
