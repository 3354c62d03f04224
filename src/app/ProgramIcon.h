#pragma once

// The program as the desktop knows it: its application ID, which names its menu entry, its icon
// and its metainfo, and its icon, drawn from one description of its shapes as SVG for the icon
// theme and as pictures of every size for the theme and the window.

#include <QIcon>
#include <QImage>

#include <span>
#include <string>

namespace tarnuk {

// The desktop entry is this with ".desktop", the icon's name this.
inline constexpr char kApplicationId[] = "org.tarnuk.Tarnuk";

// The sizes in pixels the icon is drawn at, those of the hicolor theme.
std::span<const int> ProgramIconSizes();

// The icon as an SVG document of 256 x 256 units.
std::string ProgramIconSvg();

// The icon drawn at size x size pixels.
QImage ProgramIconImage(int size);

// The icon at every size, for the window.
QIcon ProgramIcon();

} // namespace tarnuk
