#include "accesskeys.h"

using namespace Qt::StringLiterals;

namespace accesskeys {

QList<QChar> assign(const QStringList &captions)
{
    QList<QChar> keys(captions.size());
    QString used;
    qsizetype unassigned = 0;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        for (QChar c : captions.at(i)) {
            const QChar upper = c.toUpper();
            if (pool.contains(upper) && !used.contains(upper)) {
                keys[i] = upper;
                used += upper;
                break;
            }
        }
        if (keys.at(i).isNull())
            ++unassigned;
    }

    QString spare;
    for (QChar c : pool) {
        if (!used.contains(c))
            spare += c;
    }
    spare = spare.right(unassigned);

    qsizetype next = 0;
    for (QChar &key : keys) {
        if (key.isNull() && next < spare.size())
            key = spare.at(next++);
    }
    return keys;
}

QString withKey(const QString &caption, QChar key)
{
    return caption + u"(&"_s + key + u')';
}

} // namespace accesskeys
