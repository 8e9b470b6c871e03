// Windows has Tahoma and its own menu font, which draw no Japanese. Left to
// itself, Windows (or Wine) draws the missing letters in whatever face its
// font linking finds, as likely a brush face as any; so the window names its
// own: the Japanese interface faces of Windows, newest first, then the IPA
// gothic that travels with the program.
//
// Most Windows outside Japan has no mincho and no Windows has a brush face,
// so the stand-ins that Debian's packages bring on Linux travel with the
// program in its "fonts" folder, and are known to it alone while it runs.
#include "fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

using namespace Qt::StringLiterals;

void fonts::addBundledFaces()
{
    const QDir folder(QCoreApplication::applicationDirPath() + u"/fonts"_s);
    // From a file, Windows maps the face itself rather than Qt holding a
    // copy of it in memory.
    for (const QString &file : folder.entryList({u"*.ttf"_s}, QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(folder.filePath(file));
}

QStringList fonts::japaneseFallbacks()
{
    return {u"Yu Gothic UI"_s, u"Meiryo UI"_s, u"MS UI Gothic"_s, u"IPAPGothic"_s};
}
