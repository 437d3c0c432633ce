// The "Find Event" dialog: what to look for (a body entering a sign, nakshatra, pada or a sign of a
// divisional chart, a station, a Vimsottari period, a tithi), and Find Next / Find Previous, which move
// the transit to the moment found while the dialog stays open.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "events/search.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace qz::app {

class CFindEvent : public QDialog {
    Q_OBJECT
  public:
    // Runs a search in a direction (true: the next event) and says what came of it.
    using Search = std::function<QString(const events::EventQuery& query, bool forward)>;

    CFindEvent(const events::EventQuery& query, Search search, QWidget* parent);

    // The search the controls describe.
    events::EventQuery Query() const;
    // The text of the last result.
    QString Result() const;

    // Runs the search (the buttons' work).
    void Find(bool forward);

  private:
    // The lists that apply to the kind, and the targets of the kind.
    void KindChanged();

    Search search_;
    QComboBox* kind_;
    QComboBox* body_;
    QComboBox* varga_;
    QComboBox* target_;
    QLabel* result_;
    QPushButton* next_;
    QPushButton* previous_;
};

// The names of a kind's targets (the values Event::index takes), in index order.
QStringList TargetNames(events::EventKind kind);

}  // namespace qz::app
