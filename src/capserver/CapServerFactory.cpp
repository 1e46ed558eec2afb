/*
 * Keeps one process-wide factory in a function-local static, created on first use; CreateCapServer
 * calls it when it is set and answers null otherwise.
 */
#include "CapServerFactory.h"

namespace {
CapServerFactory& Installed() {
    static CapServerFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<ITMrvCapServer> CreateCapServer(const std::string& machineName) {
    const CapServerFactory& factory = Installed();
    return factory ? factory(machineName) : nullptr;
}

CapServerFactory InstallCapServerFactory(CapServerFactory factory) {
    CapServerFactory previous = std::move(Installed());
    Installed() = std::move(factory);
    return previous;
}
