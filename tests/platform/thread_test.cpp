/*
 * Checks how thread ids are given out, returned and used again, and the calls that rest on them:
 * creating, joining, exit hooks and lookup through the dynamic loader. An id modulo the slot count
 * is its slot, and threads alive together must not share one while there are enough to go round.
 * The pool tests work on pools of their own. The others use the state of the whole process, which
 * is why the fixture removes its exit hook after each test.
 */
#include "threads/thread.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <cerrno>
#include <set>
#include <thread>
#include <vector>

#include "threads/id_pool.h"

namespace qor {
namespace {

// Slot 0 belongs to no thread.
constexpr thread_t kUsableSlots = kThreadSlotCount - 1;

thread_t slotOf(thread_t id) { return id % kThreadSlotCount; }

std::vector<thread_t> takeIds(ThreadIdPool& pool, size_t count) {
    std::vector<thread_t> ids(count);
    for (thread_t& id : ids) id = pool.take();
    return ids;
}

void expectOwnSlots(const std::vector<thread_t>& ids) {
    // With 0 already in the set, an id in slot 0 fails just as a duplicate does.
    std::set<thread_t> taken{0};
    for (const thread_t id : ids) EXPECT_TRUE(taken.insert(slotOf(id)).second) << "id " << id;
}

TEST(ThreadIdPool, GivesEachThreadItsOwnSlotHoweverManyHaveComeAndGone) {
    ThreadIdPool pool;
    std::vector<thread_t> live = takeIds(pool, kUsableSlots);
    for (size_t turn = 0; turn < 5000; ++turn) {
        // Turns 1, 2 and 3 replace places 1, 4 and 9, and later squares wrap round. Places that no
        // square lands on keep their first id, so old and new ids live side by side.
        thread_t& replaced = live[turn * turn % live.size()];
        // Every usable slot is taken, so the id has to go back first for the next one to find a
        // slot.
        pool.giveBack(replaced);
        replaced = pool.take();
    }
    expectOwnSlots(live);
}

TEST(ThreadIdPool, KeepsIdsDistinctInACrowdAndAvoidsItsSurvivors) {
    ThreadIdPool pool;
    std::vector<thread_t> early = takeIds(pool, kUsableSlots);
    // These have no free slot left and must share, but the ids themselves still have to differ.
    std::vector<thread_t> late = takeIds(pool, 100);
    std::set<thread_t> distinct(early.begin(), early.end());
    for (const thread_t id : late) EXPECT_TRUE(distinct.insert(id).second);

    // The new ids must now fill the freed slots and keep away from those that the 100 late ones
    // hold.
    for (const thread_t id : early) pool.giveBack(id);
    while (late.size() < kUsableSlots) late.push_back(pool.take());
    expectOwnSlots(late);
}

TEST(ThreadId, IsReadableThroughTheThreadRegisterOnceTheThreadHasOne) {
    const int offset = thr_id_offset();
    const thread_t mainId = thr_self();
    EXPECT_NE(offset, 0);
    std::thread([&] {
        // A thread has no id before its first thr_self, and the place reads as 0 until then.
        EXPECT_EQ(thr_id_at(offset), 0U);
        const thread_t id = thr_self();
        EXPECT_EQ(thr_id_at(offset), id);
        expectOwnSlots({id, mainId});
    }).join();
    EXPECT_EQ(thr_id_at(offset), mainId);
}

TEST(ThreadId, IsGivenBackByEveryKindOfThread) {
    const auto idle = [](void*) -> void* { return nullptr; };
    // There are more turns than usable slots. If either kind of thread kept its id, the slots
    // would run out and an id would have to reach the slot count.
    for (thread_t turn = 0; turn < kThreadSlotCount; ++turn) {
        thread_t foreign = 0;
        std::thread([&] { foreign = thr_self(); }).join();
        thread_t own = 0;
        // A stack of one byte is refused, and the failed call must not use up an id either.
        ASSERT_EQ(thr_create(nullptr, 1, idle, nullptr, 0, &own), EINVAL);
        ASSERT_EQ(thr_create(nullptr, 0, idle, nullptr, 0, &own), 0);
        ASSERT_EQ(thr_join(own), 0);
        ASSERT_LT(std::max(foreign, own), kThreadSlotCount);
    }
}

class ExitHook : public testing::Test {
protected:
    void SetUp() override {
        exited.clear();
        thr_on_exit([](thread_t id) {
            EXPECT_EQ(thr_self(), id);
            exited.push_back(id);
        });
    }
    void TearDown() override { thr_on_exit(nullptr); }

    // Static because the hook captures nothing. It outlives each test, so SetUp empties it.
    static inline std::vector<thread_t> exited;
};

TEST_F(ExitHook, RunsOnceForEachThreadThatHasAnId) {
    thread_t foreign = 0;
    std::thread([&] { foreign = thr_self(); }).join();
    // This thread never asks for an id, so the hook must not run for it.
    std::thread([] {}).join();
    thread_t own = 0;
    const auto leave = [](void*) -> void* { thr_exit(nullptr); };
    ASSERT_EQ(thr_create(nullptr, 0, leave, nullptr, 0, &own), 0);
    ASSERT_EQ(thr_join(own), 0);
    EXPECT_EQ(exited, (std::vector{foreign, own}));
}

TEST_F(ExitHook, RunsAfterTheProgramsOwnKeyDestructors) {
    thr_self();  // The library's key now comes before the one below.
    pthread_key_t key{};
    // The C library runs destructors in the order of the keys, so a hook called straight from the
    // library's own destructor would already have filled the list here.
    ASSERT_EQ(pthread_key_create(&key, [](void*) { EXPECT_TRUE(exited.empty()); }), 0);
    std::thread([&] {
        thr_self();
        // A destructor runs only where the value is not null; any other pointer would do.
        pthread_setspecific(key, &key);
    }).join();
    pthread_key_delete(key);
    EXPECT_EQ(exited.size(), 1U);
}

struct Observed {
    thread_t published = 0;
    size_t stackSize = 0;
};

void* observeSelf(void* argument) {
    auto& observed = *static_cast<Observed*>(argument);
    // The thread reads the id without waiting for its creator, so thr_create must store it before
    // the thread gets here.
    EXPECT_EQ(observed.published, thr_self());
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &observed.stackSize);
    pthread_attr_destroy(&attributes);
    thr_exit(argument);
}

TEST(Thread, StartsWithItsIdAndStackAndIsJoinedOnce) {
    constexpr size_t kMoreThanTheDefault = size_t{48} << 20;
    Observed observed;
    ASSERT_EQ(thr_create(nullptr, kMoreThanTheDefault, observeSelf, &observed,
                         THR_BOUND | THR_DAEMON, &observed.published),
              0);
    void* result = nullptr;
    ASSERT_EQ(thr_join(observed.published, &result), 0);
    EXPECT_EQ(result, &observed);
    EXPECT_GE(observed.stackSize, kMoreThanTheDefault);
    // The first join used up the id, so a second one finds no such thread.
    EXPECT_EQ(thr_join(observed.published), ESRCH);
    EXPECT_EQ(thr_join(thr_self()), EDEADLK);
}

TEST(ThreadLibrary, OffersPlainNamesToTheDynamicLoader) {
    void* const library = dlopen("libthread.so", RTLD_LAZY);
    ASSERT_NE(library, nullptr);
    for (const char* name : {"mutex_init", "mutex_lock", "mutex_unlock", "thr_self"}) {
        ASSERT_NE(dlsym(library, name), nullptr) << name;
    }
    // The looked-up function must work on the same state as the linked one, and so return the same
    // id.
    EXPECT_EQ(reinterpret_cast<thread_t (*)()>(dlsym(library, "thr_self"))(), thr_self());
    dlclose(library);
}

}  // namespace
}  // namespace qor
