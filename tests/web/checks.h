// Named checks for the tests that run under Node.js, which link no test
// framework: a failure says which, and where; report() prints the plain
// closing line and gives main's exit status.
#pragma once

#include <cstdio>
#include <string>

namespace checks {

inline int passed = 0;
inline int failed = 0;

inline void check(bool ok, const char *what, const std::string &where = {})
{
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAIL: %s%s%s\n", what, where.empty() ? "" : " at ", where.c_str());
}

inline int report(const char *suite)
{
    std::printf("%s: %d passed, %d failed\n", suite, passed, failed);
    return failed == 0 ? 0 : 1;
}

} // namespace checks
