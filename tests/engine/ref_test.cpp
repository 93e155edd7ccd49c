/*
 * Follows an object's reference count through the autorelease pool and through RefPtr, with a
 * probe whose destructor sets a flag that outlives it.
 */
#include "engine/base.h"

#include <gtest/gtest.h>

namespace {

struct Probe : engine::Ref {
    explicit Probe(bool* destroyed) : destroyed(destroyed) {}
    ~Probe() override { *destroyed = true; }
    bool* destroyed;
};

TEST(Ref, AutoreleasedObjectLivesUntilDrainUnlessRetained)
{
    bool dropped = false, kept = false;
    auto* a = new Probe(&dropped);
    auto* b = new Probe(&kept);
    a->autorelease();
    b->autorelease();
    // Creation counts one, this makes two, and the drain takes one back; the other object falls
    // from one to zero.
    b->retain();
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(kept);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    b->release();
    EXPECT_TRUE(kept);
}

TEST(Ref, RefPtrRetainsAndReleases)
{
    bool destroyed = false;
    auto* probe = new Probe(&destroyed);
    {
        engine::RefPtr<Probe> first(probe);
        // Gives up the creation reference, so the two pointers alone account for the count of 2.
        probe->release();
        engine::RefPtr<Probe> second = first;
        EXPECT_EQ(probe->getReferenceCount(), 2u);
    }
    EXPECT_TRUE(destroyed);
}

} // namespace
