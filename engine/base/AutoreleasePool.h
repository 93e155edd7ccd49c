#pragma once
// The pool that owns the references handed out by `create…` functions.
// The director drains it once per frame, and the headless harness after each
// step, so an object that nobody retained is gone after the frame it was made in.

#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added since the last drain, in the order they were added.
    // Objects autoreleased while draining are released by the same call.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return m_objects.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> m_objects;
    std::vector<Ref*> m_draining;
};

} // namespace engine
