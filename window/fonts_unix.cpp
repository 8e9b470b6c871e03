// Linux and other free desktops have none of the layout's faces: the chains
// of stand-ins draw every letter, Japanese ones included, from the faces
// the system's packages bring.
#include "fonts.h"

void fonts::addBundledFaces() { }

QStringList fonts::japaneseFallbacks()
{
    return {};
}
