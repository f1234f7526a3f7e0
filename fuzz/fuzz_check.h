#pragma once

// A property a fuzz target asserts. A failure aborts with the condition, so
// libFuzzer records the input as a crash and the corpus replay test fails.
#include <cstdio>
#include <cstdlib>

#define RAZ_FUZZ_CHECK(cond)                                                                    \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "%s:%d: fuzz property failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)
