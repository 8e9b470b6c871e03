// The font families the window asks for, and what stands in for them where
// the system lacks them.
#pragma once

#include <QFont>
#include <QStringView>

namespace fonts {

inline constexpr QStringView mincho = u"ＭＳ 明朝";
inline constexpr QStringView gyosho = u"ＤＨＰ行書体";
inline constexpr QStringView tahoma = u"Tahoma";

// Registers the fallbacks, in order, for each family above. A family that
// is installed is used as it is.
void installSubstitutions();

// A font of `family` at a character height of `pixels`.
QFont font(QStringView family, int pixels, bool bold = false);

} // namespace fonts
