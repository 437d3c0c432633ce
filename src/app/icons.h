// The toolbar's icons: one SVG picture per command, kept in the program's resources
// (src/app/resources/toolbar).
#pragma once

#include <QIcon>

namespace qz::app {

// The icon of a command identifier; a null icon for commands without one.
QIcon CommandIcon(int id);

}  // namespace qz::app
