#pragma once
// Intrusive reference counting for engine objects.
//
// A new object starts with one reference owned by whoever created it. The static
// `create…` functions of the engine and the game hand that reference to the
// current autorelease pool (see AutoreleasePool.h), so the object lives at least
// until the pool is drained at the end of the frame; a parent, a running action
// or a menu that keeps it retains it for as long as it needs it.

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference and deletes the object when it was the last.
    void release();
    // Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();

    unsigned int getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    unsigned int m_referenceCount = 1;
};

// The tail of every two-phase `create`: a freshly built object goes to the
// autorelease pool when its initialiser succeeded, and is deleted when it failed.
template <typename T>
T* autoreleasedOrNull(T* object, bool initialised)
{
    if (initialised) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Drops a reference held in a raw pointer and clears the pointer.
template <typename T>
void safeRelease(T*& object)
{
    if (object) {
        object->release();
        object = nullptr;
    }
}

// Retains `next`, releases what `slot` held, stores `next` in `slot`.
template <typename T>
void assignRetained(T*& slot, T* next)
{
    if (next)
        next->retain();
    if (slot)
        slot->release();
    slot = next;
}

} // namespace engine
