// Tells whether what a window shows is a turn the quiz could have drawn.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct ShownTurn
{
    QString question;
    QStringList answers; // top to bottom
    QList<int> tops; // within the answer panel
};

// The first poem, base and slot that give exactly this turn, or an empty
// string when none does.
QString explainTurn(const ShownTurn &shown);

inline bool isLegalTurn(const ShownTurn &shown)
{
    return !explainTurn(shown).isEmpty();
}
