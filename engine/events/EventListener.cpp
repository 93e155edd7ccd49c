/*
 * Builds listeners of each kind with its own constructor and passes them through one helper that
 * autoreleases them, so a caller holding one beyond that must retain it.
 */
#include "engine/events/EventListener.h"

namespace engine {

namespace {
template <typename T>
T* autoreleased(T* listener)
{
    listener->autorelease();
    return listener;
}
} // namespace

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    return autoreleased(new EventListenerTouchOneByOne());
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create()
{
    return autoreleased(new EventListenerTouchAllAtOnce());
}

EventListenerKeyboard* EventListenerKeyboard::create()
{
    return autoreleased(new EventListenerKeyboard());
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback)
{
    // An empty callback is accepted here, because invoke tests it before calling.
    return autoreleased(new EventListenerCustom(eventName, std::move(callback)));
}

} // namespace engine
