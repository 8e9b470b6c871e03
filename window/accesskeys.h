// Access keys for the captions of one menu, and the captions that show them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace accesskeys {

// The characters that can serve as access keys, in the order they are given.
inline constexpr QStringView pool = u"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// One key for each caption of a menu, in order. A caption that holds a pool
// character takes it; the others share out the last pool characters that no
// caption of the menu has taken, the first caption the earliest of them.
QList<QChar> assign(const QStringList &captions);

// The caption with its key added in parentheses and marked as the mnemonic:
// メニュー with X gives "メニュー(&X)", shown as メニュー(X) with X underlined.
QString withKey(const QString &caption, QChar key);

} // namespace accesskeys
