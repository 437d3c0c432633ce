// Options of the desktop program kept in its settings: the engine and node of new charts and the folder
// of Swiss Ephemeris data files the precise engine reads.
#pragma once

#include <QDialog>
#include <QString>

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

}  // namespace qz::app
