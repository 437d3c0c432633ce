// The About box, and the picture of Ganesha it shares with the report window.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QPixmap>

namespace qz::app {

// The picture of Sri Ganesha, 150 x 200 pixels (drawn from the resources at the given scale).
QPixmap GaneshaPicture(qreal devicePixelRatio = 1.0);
// The program's icon: the application's window icon when one is set, else the dialogs' own.
QIcon ProgramIcon();

class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget* parent);
};

}  // namespace qz::app
