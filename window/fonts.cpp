#include "fonts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace fonts {

void installSubstitutions()
{
    addBundledFaces();
    const QStringList minchoFallbacks = {u"IPAMincho"_s, u"IPAexMincho"_s, u"Noto Serif CJK JP"_s};
    QFont::insertSubstitutions(mincho.toString(), minchoFallbacks);
    // Windows without the brush face the layout names has Office's, or
    // else the layout's mincho.
    QFont::insertSubstitutions(gyosho.toString(),
                               QStringList{u"KouzanBrushFontGyousyo"_s, u"AoyagiKouzanFontT"_s}
                                   + minchoFallbacks
                                   + QStringList{u"HG行書体"_s, mincho.toString()});
    // DejaVu Sans stands in for the Latin letters; a proportional gothic
    // keeps the Japanese texts in the window's font at their design widths.
    QFont::insertSubstitutions(tahoma.toString(), {u"DejaVu Sans"_s, u"IPAPGothic"_s});
}

QFont font(QStringView family, int pixels, bool bold)
{
    QFont font(family.toString());
    font.setPixelSize(pixels);
    font.setBold(bold);
    // Hinting buys nothing visible in these faces at these sizes, and costs
    // the auto-hinter's work and memory for every glyph at start-up.
    font.setHintingPreference(QFont::PreferNoHinting);
    return withJapanese(font);
}

QFont withJapanese(QFont font)
{
    const QStringList fallbacks = japaneseFallbacks();
    if (fallbacks.isEmpty())
        return font;
    // A list of families stands in for the substitutions, so the family's
    // own chain comes first.
    const QString family = font.families().value(0, font.family());
    font.setFamilies(QStringList{family} + QFont::substitutes(family) + fallbacks);
    return font;
}

} // namespace fonts
