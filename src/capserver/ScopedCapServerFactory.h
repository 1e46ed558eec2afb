#pragma once

#include <utility>

#include "CapServerFactory.h"

// Installs a capture server factory for the lifetime of the guard (a test's scope, the demo's run) and
// puts the one installed before back when it ends.
class ScopedCapServerFactory {
public:
    explicit ScopedCapServerFactory(CapServerFactory factory)
        : Previous(InstallCapServerFactory(std::move(factory))) {}
    ~ScopedCapServerFactory() { InstallCapServerFactory(std::move(Previous)); }
    ScopedCapServerFactory(const ScopedCapServerFactory&) = delete;
    ScopedCapServerFactory& operator=(const ScopedCapServerFactory&) = delete;

private:
    CapServerFactory Previous;
};
