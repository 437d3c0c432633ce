// The toolbar's icons, drawn by the program (no image files): one small picture per command.
#pragma once

#include <QIcon>

namespace qz::app {

// The icon of a command identifier; a null icon for commands without one.
QIcon CommandIcon(int id);

}  // namespace qz::app
