// Tells whether the page shows a turn the quiz could have drawn: reads the
// question, then "TOP<tab>TEXT" for each slot from top to bottom, from
// standard input, and exits 0 if some poem, base and slot give exactly that.
#include "shownturn.h"

#include <iostream>

int main()
{
    std::vector<std::string> shown;
    for (std::string line; std::getline(std::cin, line);)
        shown.push_back(line);
    return isDrawableTurn(shown) ? 0 : 1;
}
