#pragma once
// The scenes the program can open by name (`--scene NAME`) instead of the first one.

#include <string>

// Replaces the running scene; false with `error` listing the known names.
bool runNamedScene(const std::string& name, std::string& error);
// Whether `runNamedScene` would know the name, without building anything; false
// with `error` listing the known names.
bool isKnownScene(const std::string& name, std::string& error);
// "gallery select title game:N result:clear:N result:timeup:N".
std::string knownSceneNames();
