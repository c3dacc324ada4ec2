#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// For tests that link Ovrel and Undrel through the standard names: without a /dev/shm of their own
// (private-shm.sh gives one where the platform allows) they would meet real instances. They skip then,
// unless the suite must check everything (ORZ_REQUIRE_PRIVATE_SHM, which CI sets): then they fail.
#define ORZ_NEED_PRIVATE_SHM()                                                                                         \
    do                                                                                                                 \
    {                                                                                                                  \
        if (std::getenv("ORZ_PRIVATE_SHM") == nullptr)                                                                 \
        {                                                                                                              \
            constexpr const char* why =                                                                                \
                "needs a private /dev/shm: the plug-ins would meet real instances under the standard names";           \
            if (std::getenv("ORZ_REQUIRE_PRIVATE_SHM") != nullptr)                                                     \
                FAIL() << why;                                                                                         \
            GTEST_SKIP() << why;                                                                                       \
        }                                                                                                              \
    } while (false)
