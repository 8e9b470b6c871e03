// Linux and other free desktops have none of the layout's faces: the chains
// of stand-ins draw every letter, Japanese ones included.
#include "fonts.h"

QStringList fonts::japaneseFallbacks()
{
    return {};
}
