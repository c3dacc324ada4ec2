// A host's audio thread calls an LV2 plug-in's run and a VST3 plug-in's process: neither the
// plug-in nor the wrapper around it may lock a mutex there. This program wraps pthread_mutex_lock,
// counting the calls made on a thread while it watches; the loaded bundles' calls resolve to it as
// well.
#include "HostCases.h"
#include "Lv2Rig.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>

namespace
{
thread_local bool watching = false;
thread_local int locks = 0;
// Of those, the ones taken by code loaded from elsewhere than this program: the bundles. The host
// side of JUCE's VST3 hosting, compiled into this program, takes locks of its own around process.
thread_local int loadedCodeLocks = 0;

struct Watch
{
    Watch()
    {
        locks = loadedCodeLocks = 0;
        watching = true;
    }
    ~Watch() { watching = false; }
};

bool inThisProgram(const void* address)
{
    static const void* const ownBase = []
    {
        Dl_info info{};
        dladdr(reinterpret_cast<const void*>(&inThisProgram), &info);
        return info.dli_fbase;
    }();
    Dl_info info{};
    return dladdr(address, &info) != 0 && info.dli_fbase == ownBase;
}
} // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* m)
{
    using Lock = int (*)(pthread_mutex_t*);
    static const auto real = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (watching)
    {
        ++locks;
        // Looking the caller up may lock in turn.
        watching = false;
        if (!inThisProgram(__builtin_return_address(0)))
            ++loadedCodeLocks;
        watching = true;
    }
    return real(m);
}

TEST(HostAudioThread, TheWatchSeesLocksThatLoadedCodeTakes)
{
    // Code in a loaded library finds the wrapper only if the global lookup does.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "pthread_mutex_lock"), reinterpret_cast<void*>(&pthread_mutex_lock));
    std::mutex m;
    int seen = 0, seenLoaded = 0;
    {
        Watch w;
        const std::lock_guard<std::mutex> g(m);
        seen = locks;
        seenLoaded = loadedCodeLocks;
    }
    EXPECT_GE(seen, 1);
    EXPECT_EQ(seenLoaded, 0) << "this program's own locks are told apart";
}

TEST(HostAudioThread, BlocksTakeNoLock)
{
    constexpr int block = static_cast<int>(Lv2Rig::block);
    for (const auto& c : HostCases::all())
    {
        SCOPED_TRACE(HostCases::caseName(c));
        // An LV2 host calls run through the reference loader; a VST3 host calls process, here through
        // JUCE's VST3 hosting.
        std::function<void()> runBlock;
        std::unique_ptr<Lv2Rig> rig;
        std::unique_ptr<juce::AudioPluginInstance> plugin;
        juce::AudioBuffer<float> buffer;
        juce::MidiBuffer midi;
        if (c.bundle.format == PluginHost::Format::LV2)
        {
            rig = std::make_unique<Lv2Rig>(c.bundle.path, HostCases::lv2Uri(c));
            ASSERT_TRUE(rig->ready());
            runBlock = [&]
            {
                rig->offerOutput();
                Watch w;
                lilv_instance_run(rig->instance, Lv2Rig::block);
            };
        }
        else
        {
            plugin = HostCases::loadPrepared(c, Lv2Rig::rate, block);
            ASSERT_NE(plugin, nullptr);
            buffer.setSize(std::max(plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()), block);
            runBlock = [&]
            {
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    juce::FloatVectorOperations::fill(buffer.getWritePointer(ch), 0.25f, block);
                Watch w;
                plugin->processBlock(buffer, midi);
            };
        }
        for (int b = 0; b < 6; ++b)
        {
            runBlock();
            // The first blocks may set up what later ones reuse.
            if (b >= 2)
            {
                ASSERT_EQ(loadedCodeLocks, 0) << "block " << b;
            }
        }
    }
}
