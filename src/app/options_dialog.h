// Options of the desktop program kept in its settings: the engine and node of new charts, the folder
// of Swiss Ephemeris data files the precise engine reads, and the home place of new charts and of
// "Current Transit".
#pragma once

#include <QDialog>
#include <QString>

#include "app/data_edit.h"
#include "chart/qzdoc.h"

class QComboBox;
class QLineEdit;

namespace qz::app {

// The engine choice a new chart starts with (m_extension.engine, m_extension.node).
struct NewChartEngine {
    int engine = 0;
    int node = 0;
};
NewChartEngine DefaultEngine();
void SetDefaultEngine(NewChartEngine choice);

// The data-file folder of the settings (empty: the built-in ephemeris), and passing it to the engine.
QString EphemerisFolderSetting();
void ApplyEphemerisFolder();

// "Ephemeris Options": the engine and node of new charts and the data-file folder.
class OptionsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit OptionsDialog(QWidget* parent);
    void accept() override;

  private:
    QComboBox* engine_;
    QComboBox* node_;
    QLineEdit* folder_;
};

// The home place of the settings: where new charts are made and "Current Transit" is taken. Vladivostok
// (the place table's row 2 under its Latin name) until the user chooses another; a setting that is
// damaged or out of range counts as not set.
chart::HomePlace HomePlaceSetting();
void SetHomePlaceSetting(const chart::HomePlace& home);

// "Home Place": the place of new charts and of "Current Transit", chosen from the place table or typed
// (name, zone, coordinates); Restore Defaults returns to Vladivostok.
class HomePlaceDialog : public QDialog {
    Q_OBJECT
  public:
    explicit HomePlaceDialog(QWidget* parent);
    void accept() override;

  private:
    void Load(const chart::HomePlace& home);
    bool ReadControls(entry::FieldCheck& check, bool write);

    entry::PlaceControls place_;
    chart::HomePlace loaded_;
};

}  // namespace qz::app
