// The font families the window asks for, and what stands in for them where
// the system lacks them.
#pragma once

#include <QFont>
#include <QStringList>
#include <QStringView>

namespace fonts {

inline constexpr QStringView mincho = u"ＭＳ 明朝";
inline constexpr QStringView gyosho = u"ＤＨＰ行書体";
inline constexpr QStringView tahoma = u"Tahoma";

// Registers the fallbacks, in order, for each family above, and makes the
// faces among them that travel with the program known to it. A family that
// is installed is used as it is.
void installSubstitutions();

// A font of `family` at a character height of `pixels`.
QFont font(QStringView family, int pixels, bool bold = false);

// `font`, with the faces that draw the Japanese letters its own face lacks.
QFont withJapanese(QFont font);

// Those faces, in order, where the system has the window's Latin faces
// itself (fonts_windows.cpp); empty where the chains above stand in for
// them and draw the Japanese letters too (fonts_unix.cpp).
QStringList japaneseFallbacks();

// Makes the faces that travel with the program (a Windows build's "fonts"
// folder beside it) known to this program alone; where the system's
// packages bring them, as on Linux, does nothing.
void addBundledFaces();

} // namespace fonts
