// Windows has Tahoma and its own menu font, which draw no Japanese. Left to
// itself, Windows (or Wine) draws the missing letters in whatever face its
// font linking finds, as likely a brush face as any; so the window names its
// own: the Japanese interface faces of Windows, newest first, then the IPA
// gothic that Linux stands in with, which Wine sees among the Linux faces.
#include "fonts.h"

using namespace Qt::StringLiterals;

QStringList fonts::japaneseFallbacks()
{
    return {u"Yu Gothic UI"_s, u"Meiryo UI"_s, u"MS UI Gothic"_s, u"IPAPGothic"_s};
}
