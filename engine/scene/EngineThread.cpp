#include "engine/scene/EngineThread.h"

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Lives as long as the process: a host thread may hand a call over while the
// director is being made or destroyed.
struct HandOff {
    std::mutex mutex;
    std::thread::id engineThread;
    std::vector<std::function<void()>> waiting;
    // Swapped with `waiting` each tick, so that the two vectors keep their capacity.
    std::vector<std::function<void()>> running;
};

HandOff& handOff()
{
    static HandOff instance;
    return instance;
}

} // namespace

void EngineThread::perform(std::function<void()> task)
{
    HandOff& state = handOff();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.engineThread != std::this_thread::get_id()) {
            state.waiting.push_back(std::move(task));
            return;
        }
    }
    task();
}

bool EngineThread::isCurrent()
{
    HandOff& state = handOff();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.engineThread == std::this_thread::get_id();
}

void EngineThread::adoptCurrentThread()
{
    HandOff& state = handOff();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.engineThread = std::this_thread::get_id();
}

void EngineThread::runHandedOver()
{
    HandOff& state = handOff();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.waiting.empty())
            return;
        std::swap(state.waiting, state.running);
    }
    // Unlocked: a task may hand over another, which then waits for the next tick.
    for (std::function<void()>& task : state.running)
        task();
    state.running.clear();
}

void EngineThread::dropHandedOver()
{
    HandOff& state = handOff();
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        dropped.swap(state.waiting);
    }
}

} // namespace engine
