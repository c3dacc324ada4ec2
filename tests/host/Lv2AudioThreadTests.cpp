// An LV2 host's audio thread calls run: neither the plug-in nor the wrapper around it may lock a
// mutex there. This program wraps pthread_mutex_lock, counting the calls made on a thread while
// it watches; the loaded bundles' calls resolve to it as well.
#include "Lv2Rig.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <mutex>

namespace
{
thread_local bool watching = false;
thread_local int locks = 0;

struct Watch
{
    Watch()
    {
        locks = 0;
        watching = true;
    }
    ~Watch() { watching = false; }
};
} // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* m)
{
    using Lock = int (*)(pthread_mutex_t*);
    static const auto real = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (watching)
        ++locks;
    return real(m);
}

TEST(Lv2AudioThread, TheWatchSeesLocksThatLoadedCodeTakes)
{
    // Code in a loaded library finds the wrapper only if the global lookup does.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "pthread_mutex_lock"), reinterpret_cast<void*>(&pthread_mutex_lock));
    std::mutex m;
    int seen = 0;
    {
        Watch w;
        const std::lock_guard<std::mutex> g(m);
        seen = locks;
    }
    EXPECT_GE(seen, 1);
}

TEST(Lv2AudioThread, RunTakesNoLock)
{
    struct Case
    {
        const char* bundle;
        const char* uri;
    };
    const Case cases[] = {{ORZ_BIVARRO_LV2, "urn:orlintz:bivarro"},
                          {ORZ_OVREL_LV2, "urn:orlintz:ovrel"},
                          {ORZ_UNDREL_LV2, "urn:orlintz:undrel"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.uri);
        Lv2Rig rig(c.bundle, c.uri);
        ASSERT_TRUE(rig.ready());
        rig.run(2);
        for (int b = 0; b < 4; ++b)
        {
            rig.offerOutput();
            Watch w;
            lilv_instance_run(rig.instance, Lv2Rig::block);
            ASSERT_EQ(locks, 0) << "block " << b;
        }
    }
}
