// The atlas search and the zone database's clock in the entry dialogs.
#include "app/atlas_entry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <algorithm>
#include <cmath>
#include <memory>

namespace qz::app::entry {

namespace {

// Serves both as the search limit and as the number of visible rows, so the popup shows all it
// offers without scrolling.
constexpr int kOfferedPlaces = 12;

// Three situations are told apart: not tried yet, open (atlas set), and failed (tried, atlas null,
// problem filled). Without tried, a missing database would be opened again at each request.
struct AtlasState {
    bool tried = false;
    std::unique_ptr<places::Atlas> atlas;
    QString problem;
};

AtlasState& State() {
    static AtlasState state;
    return state;
}

// Replaces whatever was open before. The old atlas is destroyed here, so a pointer taken earlier
// from SharedAtlas() must not be used afterwards; the methods below fetch it anew each time.
void OpenAt(const std::string& path) {
    AtlasState& s = State();
    s.tried = true;
    s.atlas.reset();
    s.problem.clear();
    places::AtlasError error;
    s.atlas = places::Atlas::Open(path, &error);
    if (!s.atlas) {
        // Gives texts such as "no atlas database there: /usr/share/qz/places.db"; an empty path is
        // shown as "(none)".
        s.problem =
            QString::fromStdString(error.message + ": " + (path.empty() ? std::string("(none)") : path));
    }
}

QString Utf8(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// Opens the default path on the first request only. A call of UseAtlasAt() before that sets tried,
// so the default path is then never opened.
const places::Atlas* SharedAtlas() {
    if (!State().tried) OpenAt(places::AtlasPath());
    return State().atlas.get();
}

QString SharedAtlasProblem() {
    // Makes sure an attempt has been made, so the reason is there even when it is asked for first.
    // It is empty when the atlas opened.
    SharedAtlas();
    return State().problem;
}

void UseAtlasAt(const std::string& path) {
    OpenAt(path);
}

// Keeps references to place and clock and gives them callbacks that capture this, so the controls
// and this object have to live equally long. The callbacks decide when the link to an atlas zone
// holds: editing the time follows the zone, while choosing a row, typing coordinates or setting
// the zone by hand lets go of it.
AtlasControls::AtlasControls(QWidget* parent, QGridLayout* grid, int searchRow, int infoRow,
                             PlaceControls& place, ClockControls& clock, QComboBox* dst, QComboBox* lmt)
    : QObject(parent), parent_(parent), place_(place), clock_(clock), dst_(dst), lmt_(lmt) {
    info_ = new QLabel(parent);
    info_->setObjectName(QStringLiteral("atlasInfo"));
    info_->setWordWrap(true);
    info_->setTextFormat(Qt::PlainText);
    // Room for four lines of the longest text, so that the dialog keeps its size while it changes.
    const int width = info_->fontMetrics().horizontalAdvance(QString(56, QLatin1Char('n')));
    info_->setMinimumWidth(width);
    info_->setMaximumWidth(width);
    info_->setMinimumHeight(info_->fontMetrics().lineSpacing() * 4 + 4);
    info_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(info_, infoRow, 0, 1, 4);

    const places::Atlas* atlas = SharedAtlas();
    if (!atlas) {
        // idle_ is set only in this branch. With an atlas it stays empty, and Say(idle_) then
        // hides the line.
        idle_ = QStringLiteral(
                    "The world atlas is not available (%1), so there is no place search: choose a "
                    "place of the list or type the coordinates and the zone.")
                    .arg(SharedAtlasProblem());
        Say(idle_);
    } else {
        search_ = new QLineEdit(parent);
        search_->setObjectName(QStringLiteral("atlasSearch"));
        search_->setPlaceholderText(QStringLiteral("Find a place of the world atlas: type three letters"));
        search_->setClearButtonEnabled(true);
        search_->setWhatsThis(QStringLiteral(
            "Type at least three letters of a city or town (any case, with or without accents, Latin or "
            "Cyrillic; \"London, CA\" narrows by country or region) and choose a place: it fills the "
            "place, its coordinates and the zone and daylight saving of its time zone for the entered "
            "date and time."));
        model_ = new QStandardItemModel(this);
        completer_ = new QCompleter(model_, this);
        completer_->setObjectName(QStringLiteral("atlasCompleter"));
        // The atlas has already done the matching. A filtering mode would compare the rows with
        // the typed text again and drop matches found without accents or by another spelling.
        completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        completer_->setMaxVisibleItems(kOfferedPlaces);
        // The completer is only attached to the field, not set as its completer, so the field
        // neither drives it nor receives the chosen text: Search() opens the popup and Choose()
        // handles the pick.
        completer_->setWidget(search_);
        grid->addWidget(search_, searchRow, 0, 1, 4);

        nearest_ = new QPushButton(QStringLiteral("Zone of the Nearest Atlas Place"), parent);
        nearest_->setObjectName(QStringLiteral("nearestZone"));
        nearest_->setWhatsThis(QStringLiteral(
            "For coordinates typed by hand: takes the time zone of the atlas place nearest to them, with "
            "its zone and daylight saving for the entered date and time."));
        grid->addWidget(nearest_, infoRow + 1, 0, 1, 4);

        connect(search_, &QLineEdit::textEdited, this, &AtlasControls::Search);
        // Each row carries its index in offered_ as user data, which is what Choose() expects.
        connect(completer_, QOverload<const QModelIndex&>::of(&QCompleter::activated), this,
                [this](const QModelIndex& index) { Choose(index.data(Qt::UserRole).toInt()); });
        connect(nearest_, &QPushButton::clicked, this, &AtlasControls::NearestZone);
    }

    clock_.onEdited = [this] { UpdateClock(true); };
    place_.onRowChosen = [this] {
        link_ = {};
        placeLabel_.clear();
        Say(idle_);
    };
    // Typed coordinates no longer belong to the linked place, so the whole link goes, zone
    // included. Without an atlas the line keeps its text, as there is no nearest place to suggest.
    place_.onCoordinatesEdited = [this] {
        link_ = {};
        placeLabel_.clear();
        if (SharedAtlas()) {
            Say(
                QStringLiteral("Coordinates typed by hand: type the zone, or take the zone of the nearest "
                               "atlas place."));
        }
    };
    place_.onZoneEdited = [this] {
        // With no zone linked there is nothing to let go of, and the line keeps what it says.
        if (link_.zone.empty()) return;
        Say(QStringLiteral("The zone was set by hand: it no longer follows %1.").arg(Utf8(link_.zone)));
        // Only the zone is cleared, after the message has used it. The place id stays in the link,
        // and Load() later reads an id without a zone as "set by hand".
        link_.zone.clear();
    };
    for (QComboBox* list : {dst_, lmt_}) {
        // activated comes only from the user's choice, not from setCurrentIndex, so UpdateClock()
        // can set these lists without cutting the link it is following.
        connect(list, &QComboBox::activated, this, [this] { place_.onZoneEdited(); });
    }
}

void AtlasControls::Say(const QString& text) {
    info_->setText(text);
    info_->setVisible(!text.isEmpty());
}

void AtlasControls::Search(const QString& typed) {
    const QString text = typed.trimmed();
    // The list and the model are emptied together, before any return, because the rows hold
    // indexes into offered_.
    offered_.clear();
    model_->clear();
    // Counted after trimming: " Lo " is two characters and closes the popup.
    if (text.size() < kSearchFromCharacters) {
        completer_->popup()->hide();
        return;
    }
    const std::string query = text.toStdString();
    // Needs an open atlas: this runs from the search field, which the constructor creates only
    // when there is one.
    offered_ = SharedAtlas()->Search(query, places::SearchOptions{"", kOfferedPlaces});
    const bool russian = places::HasCyrillic(query);
    for (std::size_t i = 0; i < offered_.size(); ++i) {
        auto* item = new QStandardItem(Utf8(places::ChoiceText(offered_[i], russian)));
        item->setData(static_cast<int>(i), Qt::UserRole);
        model_->appendRow(item);
    }
    if (offered_.empty()) {
        completer_->popup()->hide();
        Say(QStringLiteral("No place of the atlas matches \u201C%1\u201D.").arg(text));
        return;
    }
    // The lines are long: the popup takes the width they need, up to twice the field's.
    QAbstractItemView* popup = completer_->popup();
    int widest = 0;
    for (int i = 0; i < model_->rowCount(); ++i) {
        widest = std::max(widest, popup->fontMetrics().horizontalAdvance(model_->item(i)->text()));
    }
    // With a field 250 wide, a widest line of 400 gives min(440, 500) = 440, and one of 600 gives
    // min(640, 500) = 500.
    popup->setMinimumWidth(std::min(widest + 40, search_->width() * 2));
    completer_->complete();
}

void AtlasControls::Choose(int index) {
    // The index may come from outside the completion too, so one that fits no offered place is
    // ignored.
    if (index < 0 || index >= static_cast<int>(offered_.size())) return;
    const places::Place chosen = offered_[static_cast<std::size_t>(index)];
    // Read before the field is cleared below: the letters typed decide the language of the place's
    // texts.
    const bool russian = search_ && places::HasCyrillic(search_->text().toStdString());
    place_.SetPlace(places::PlaceCoordinates(chosen), FromRecord(places::RecordPlaceText(chosen, russian)));
    // Set after SetPlace, so the new link stands whatever the place callbacks may have cleared
    // meanwhile.
    link_ = chart::AtlasLink{chosen.id, chosen.zone};
    placeLabel_ = Utf8(places::PlaceTitle(chosen, russian));
    // An answer about a repeated hour belonged to the former zone, so it must not carry over to
    // this one.
    answeredFor_.reset();
    // The line below says what was chosen; the field is ready for another search.
    if (search_) {
        completer_->popup()->hide();
        // With its signals blocked, emptying the field cannot start a search, which would also
        // clear offered_.
        const QSignalBlocker block(search_);
        search_->clear();
    }
    UpdateClock(true);
}

// Takes over a stored chart without changing its clock: the last call only describes the zone, so
// the values in the record stay in the controls even where the zone database now gives others.
void AtlasControls::Load(const chart::AtlasLink& link, const chart::MomentData& moment,
                         const chart::PlaceData& place, double zoneEast) {
    link_ = link;
    placeLabel_.clear();
    answeredFor_.reset();
    if (link_.Empty()) {
        Say(idle_);
        return;
    }
    const places::Atlas* atlas = SharedAtlas();
    // An id of 0 means that only a zone was taken, as NearestZone() does. The label then stays
    // empty and the line names the zone alone; the same happens when the atlas is missing or does
    // not know the id.
    if (link_.placeId != 0 && atlas) {
        if (const std::optional<places::Place> p = atlas->FindById(link_.placeId)) {
            placeLabel_ = Utf8(places::PlaceTitle(*p, false));
        }
    }
    if (link_.zone.empty()) {
        Say(QStringLiteral("%1: the zone was set by hand.").arg(placeLabel_));
        return;
    }
    // A reading that happened twice was answered when the chart was made: the record holds the answer.
    const places::OffsetResult r = places::OffsetForMoment(link_.zone, moment);
    if (r.status == places::OffsetResult::Status::ambiguous) {
        const places::RecordClock later = places::ClockFor(r.later, place);
        // Compared in whole seconds, since a zone kept as a float is not exact: 5.7 hours stored
        // that way times 3600 is about 20519.999, which rounds to the same 20520 as the double. A
        // clock that differs in any of the three values counts as the first reading.
        const bool isLater = moment.nDst == later.dst && moment.nLmt == later.lmt &&
                             std::lround(zoneEast * 3600.0) == std::lround(later.zoneEast * 3600.0);
        answeredFor_ = places::LocalTimeOf(moment);
        answer_ = isLater ? places::Repeated::later : places::Repeated::first;
    }
    UpdateClock(false);
}

// Each way out leaves a text that says what is missing or what was found. The controls are written
// only with apply, and only when the database gives a clock within the chart's range.
void AtlasControls::UpdateClock(bool apply) {
    if (link_.zone.empty()) return;
    const QString zone = Utf8(link_.zone);
    // Reads like "London, England, United Kingdom (Europe/London): ", or just the zone when there
    // is no label.
    const QString head = placeLabel_.isEmpty()
                             ? zone + QStringLiteral(": ")
                             : placeLabel_ + QStringLiteral(" (") + zone + QStringLiteral("): ");
    chart::MomentData m;
    chart::PlaceData p;
    if (!clock_.ReadQuietly(m)) {
        Say(head + QStringLiteral("type the date and time to get the zone."));
        return;
    }
    if (!place_.ReadCoordinates(p)) {
        Say(head + QStringLiteral("type the coordinates to get the zone."));
        return;
    }
    using Status = places::OffsetResult::Status;
    const places::OffsetResult r = places::OffsetForMoment(link_.zone, m);
    if (r.status == Status::gap) {
        // Until OK asks, the controls show the clock before the jump; the message names the zone.
        const places::RecordClock before = places::ClockFor(r.offset, p);
        if (apply && before.inRange) {
            place_.SetZone(before.zoneEast);
            dst_->setCurrentIndex(before.dst);
            lmt_->setCurrentIndex(before.lmt);
        }
        Say((placeLabel_.isEmpty() ? QString() : placeLabel_ + QStringLiteral(": ")) +
            Utf8(places::GapMessage(r, link_.zone, m)) +
            QStringLiteral(". OK offers the nearest readings that existed."));
        return;
    }
    // What remains are the results without a usable offset; their own message says why.
    if (r.status != Status::unique && r.status != Status::ambiguous) {
        Say(head + Utf8(r.message) + QStringLiteral(": type the zone."));
        return;
    }
    // The answer holds only for the very reading it was given for. Another date or time makes the
    // question open again, and going back to the first one finds the answer still kept.
    const bool answered =
        r.status == Status::ambiguous && answeredFor_ && *answeredFor_ == places::LocalTimeOf(m);
    // r.offset serves both a unique reading and the first of two, so later is used only after the
    // user has chosen it.
    const places::ZoneOffset& used = answered && answer_ == places::Repeated::later ? r.later : r.offset;
    const places::RecordClock clock = places::ClockFor(used, p);
    if (!clock.inRange) {
        Say(head +
            QStringLiteral("the zone database gives %1, outside the chart's zones of -12 to +14 hours: "
                           "type the zone.")
                .arg(Utf8(places::UtcOffsetText(used.totalSeconds))));
        return;
    }
    if (apply) {
        place_.SetZone(clock.zoneEast);
        dst_->setCurrentIndex(clock.dst);
        lmt_->setCurrentIndex(clock.lmt);
    }
    QString text = head + Utf8(places::DescribeClock(used, link_.zone, m, p)) + QStringLiteral(".");
    // Until the question is answered the controls show the first reading, and this adds what the
    // second would give.
    if (r.status == Status::ambiguous && !answered) {
        text += QStringLiteral(
                    " This reading happened twice (the clocks were set back), then at %1, %2: OK "
                    "asks which one is meant.")
                    .arg(Utf8(places::UtcOffsetText(r.later.totalSeconds)),
                         Utf8(places::OffsetName(r.later, link_.zone)));
    }
    Say(text);
}

// Takes over only a zone: the typed coordinates and the place text stay as they are.
void AtlasControls::NearestZone() {
    chart::PlaceData p;
    const places::Atlas* atlas = SharedAtlas();
    if (!atlas) return;
    if (!place_.ReadCoordinates(p)) {
        Say(QStringLiteral(
            "Type the coordinates first: the zone is that of the atlas place nearest to them."));
        return;
    }
    const std::optional<places::Atlas::NearestPlace> near =
        atlas->Nearest(chart::PlaceLatitude(p), chart::PlaceLongitude(p));
    if (!near) return;
    // The id is 0 because the nearest place is not the chart's place; only its zone is linked.
    link_ = chart::AtlasLink{0, near->place.zone};
    // The distance is rounded to whole kilometres: 12.6 is shown as 13.
    placeLabel_ = QStringLiteral("The zone of %1, %2 km away")
                      .arg(Utf8(places::PlaceTitle(near->place, false)))
                      .arg(std::lround(near->kilometres));
    answeredFor_.reset();
    UpdateClock(true);
}

// Returns the reading meant, or nothing when the box is cancelled or closed. It changes no state;
// Resolve() keeps the answer.
std::optional<places::Repeated> AtlasControls::AskRepeated(const places::OffsetResult& r,
                                                           const chart::MomentData& m) {
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("QZ"),
        QStringLiteral("%1 on %2 happened twice in %3: the clocks were set back. Which one is meant?")
            .arg(Utf8(places::ClockText(places::LocalTimeOf(m))), Utf8(places::DateText(m)),
                 Utf8(link_.zone)),
        QMessageBox::NoButton, parent_);
    const auto label = [this](const char* which, const places::ZoneOffset& o) {
        return QStringLiteral("%1: %2, %3")
            .arg(QString::fromLatin1(which), Utf8(places::UtcOffsetText(o.totalSeconds)),
                 Utf8(places::OffsetName(o, link_.zone)));
    };
    QPushButton* first = box.addButton(label("First", r.offset), QMessageBox::AcceptRole);
    first->setObjectName(QStringLiteral("first"));
    QPushButton* later = box.addButton(label("Second", r.later), QMessageBox::AcceptRole);
    later->setObjectName(QStringLiteral("later"));
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(first);
    box.exec();
    // Both choices have the same role, so the clicked button itself tells them apart, not the
    // result of exec().
    if (box.clickedButton() == first) return places::Repeated::first;
    if (box.clickedButton() == later) return places::Repeated::later;
    return std::nullopt;
}

// Offers the reading on each side of the jump with the abbreviation in force there: before goes
// with r.offset, after with r.later, and after is the default. Nothing comes back when the user
// cancels.
std::optional<places::LocalTime> AtlasControls::AskGap(const places::OffsetResult& r,
                                                       const chart::MomentData& m) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("QZ"),
                    Utf8(places::GapMessage(r, link_.zone, m)) +
                        QStringLiteral(". Take one of the nearest readings that existed?"),
                    QMessageBox::NoButton, parent_);
    const auto label = [](const places::LocalTime& t, const places::ZoneOffset& o) {
        return QStringLiteral("%1 (%2)").arg(Utf8(places::ClockText(t)), Utf8(o.abbreviation));
    };
    QPushButton* before = box.addButton(label(r.before, r.offset), QMessageBox::AcceptRole);
    before->setObjectName(QStringLiteral("before"));
    QPushButton* after = box.addButton(label(r.after, r.later), QMessageBox::AcceptRole);
    after->setObjectName(QStringLiteral("after"));
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(after);
    box.exec();
    if (box.clickedButton() == before) return r.before;
    if (box.clickedButton() == after) return r.after;
    return std::nullopt;
}

// zoneEast, dst and lmt are written only at the very end, so on false they keep the caller's
// values. The moment can already have changed by then, if a reading was taken for a gap.
bool AtlasControls::Resolve(chart::MomentData& moment, const chart::PlaceData& place, double& zoneEast,
                            int& dst, int& lmt) {
    // No zone is linked, so the values typed by hand stand as they are.
    if (link_.zone.empty()) return true;
    using Status = places::OffsetResult::Status;
    places::OffsetResult r = places::OffsetForMoment(link_.zone, moment);
    if (r.status == Status::gap) {
        const std::optional<places::LocalTime> taken = AskGap(r, moment);
        if (!taken) return false;
        places::SetMomentTo(moment, *taken);
        // Puts the reading taken into the entry controls as well, so that they show the time that
        // will be used.
        clock_.Load(moment);
        // Asked again for the new time, because the readings before and after the jump have
        // different offsets.
        r = places::OffsetForMoment(link_.zone, moment);
    }
    if (r.status != Status::unique && r.status != Status::ambiguous) {
        QMessageBox::warning(parent_, QStringLiteral("QZ"),
                             QStringLiteral("Zone: %1; type the zone.").arg(Utf8(r.message)));
        Say(QStringLiteral("The time zone database gives no zone for %1: type the zone.")
                .arg(Utf8(link_.zone)));
        // Cleared after the messages have used it. The next OK then returns at the top with the
        // zone typed by hand instead of ending in this warning again.
        link_.zone.clear();
        return false;
    }
    places::Repeated repeated = places::Repeated::first;
    if (r.status == Status::ambiguous) {
        const places::LocalTime t = places::LocalTimeOf(moment);
        // An answer given earlier, or worked out by Load() from the record, is used without asking
        // again.
        if (answeredFor_ && *answeredFor_ == t) {
            repeated = answer_;
        } else {
            const std::optional<places::Repeated> asked = AskRepeated(r, moment);
            if (!asked) return false;
            repeated = *asked;
            // Kept for the next OK, so that a return to the dialog does not bring the same
            // question back.
            answeredFor_ = t;
            answer_ = repeated;
        }
    }
    const places::ZoneOffset& used = repeated == places::Repeated::later ? r.later : r.offset;
    const places::RecordClock clock = places::ClockFor(used, place);
    if (!clock.inRange) {
        QMessageBox::warning(
            parent_, QStringLiteral("QZ"),
            QStringLiteral("Zone: the time zone database gives %1 for %2, outside the chart's "
                           "zones of -12 to +14 hours; type the zone.")
                .arg(Utf8(places::UtcOffsetText(used.totalSeconds)), Utf8(link_.zone)));
        // The link stays, unlike after the warning above; setting the zone by hand is what lets go
        // of it.
        return false;
    }
    zoneEast = clock.zoneEast;
    dst = clock.dst;
    lmt = clock.lmt;
    return true;
}

}  // namespace qz::app::entry
