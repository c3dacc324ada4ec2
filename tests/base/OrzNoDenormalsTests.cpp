#include "base/OrzNoDenormals.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// A product that is a denormal unless denormals are flushed.
float tinyProduct()
{
    volatile float a = std::numeric_limits<float>::min();
    volatile float b = 0.25f;
    return a * b;
}
} // namespace

// Inside the scope denormals are flushed whatever the thread had; afterwards the thread has what it
// had before, set or not.
TEST(OrzNoDenormals, FlushesInsideAndRestoresTheThreadsOwnSetting)
{
    for (const bool hostFlushes : {false, true})
    {
        SCOPED_TRACE(hostFlushes);
        juce::FloatVectorOperations::disableDenormalisedNumberSupport(hostFlushes);
        {
            const OrzNoDenormals guard;
            EXPECT_EQ(tinyProduct(), 0.0f);
        }
        EXPECT_EQ(juce::FloatVectorOperations::areDenormalsDisabled(), hostFlushes);
        EXPECT_EQ(juce::exactlyEqual(tinyProduct(), 0.0f), hostFlushes);
    }
    juce::FloatVectorOperations::disableDenormalisedNumberSupport(false);
}

#if JUCE_USE_SSE_INTRINSICS
// A thread with only one of the two flags (flush to zero, denormals are zero) gets both inside the
// scope, and its own register back afterwards.
TEST(OrzNoDenormals, SetsBothFlagsWhicheverOneTheThreadHad)
{
    constexpr unsigned flushToZero = 0x8000, denormalsAreZero = 0x0040, both = flushToZero | denormalsAreZero;
    // The exception flags, which arithmetic raises, are no setting.
    constexpr unsigned settings = ~0x3fu;
    const unsigned original = _mm_getcsr();
    for (const unsigned had : {0u, flushToZero, denormalsAreZero, both})
    {
        SCOPED_TRACE(had);
        const unsigned before = (original & ~both) | had;
        _mm_setcsr(before);
        {
            const OrzNoDenormals guard;
            EXPECT_EQ(_mm_getcsr() & both, both);
        }
        EXPECT_EQ(_mm_getcsr() & settings, before & settings);
    }
    _mm_setcsr(original);
}
#endif
