// Reads a shown turn from standard input — the question on the first line,
// then one line "TOP<tab>TEXT" per answer slot from top to bottom — and
// exits 0 when the quiz could have drawn it, 1 when not.
#include "legalturn.h"

#include <QTextStream>

int main()
{
    QTextStream in(stdin);
    QTextStream out(stdout);
    ShownTurn shown;
    shown.question = in.readLine();
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        shown.tops << line.left(tab).toInt();
        shown.answers << line.mid(tab + 1);
    }
    const QString why = explainTurn(shown);
    if (why.isEmpty()) {
        out << "not a legal turn: " << shown.question << Qt::endl;
        return 1;
    }
    out << "legal turn: " << why << Qt::endl;
    return 0;
}
