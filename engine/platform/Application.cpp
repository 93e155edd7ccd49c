/*
 * Keeps the pointer to the one application object: the constructor records it, the destructor
 * clears it, and getInstance hands it out.
 */
#include "engine/platform/Application.h"

#include <cassert>

namespace engine {

namespace {
Application* s_application = nullptr;
}

Application::Application()
{
    assert(!s_application && "only one application may exist");
    s_application = this;
}

Application::~Application()
{
    if (s_application == this)
        s_application = nullptr;
}

Application* Application::getInstance()
{
    return s_application;
}

} // namespace engine
