/*
 * Picks the settings folder from the environment and answers the store the program uses: the
 * installed one when a test set it, else a file store made on the first call that finds none
 * installed. Installing only swaps a function-local pointer.
 */
#include "SettingsStore.h"

#include <cstdlib>
#include <memory>
#include <pwd.h>
#include <unistd.h>

#include "FileSettingsStore.h"

namespace {

SettingsStore*& Installed() {
    static SettingsStore* store = nullptr;
    return store;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

std::string SettingsFolder() {
    if (std::string folder = Environment("CHRONEL_CONFIG_DIR"); !folder.empty()) return folder;
    // A relative XDG_CONFIG_HOME is skipped and the search falls through to HOME.
    if (std::string config = Environment("XDG_CONFIG_HOME"); !config.empty() && config[0] == '/')
        return config + "/chronel";
    std::string home = Environment("HOME");
    if (home.empty()) {
        // Without HOME the password entry's home folder is used; if that fails too, home stays
        // empty and the answer is "/.config/chronel".
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) home = user->pw_dir;
    }
    return home + "/.config/chronel";
}

SettingsStore& CurrentSettingsStore() {
    if (SettingsStore* store = Installed()) return *store;
    // Made on first use and kept until the process ends, when it saves what is still pending.
    static FileSettingsStore standard(SettingsFolder());
    return standard;
}

SettingsStore* InstallSettingsStore(SettingsStore* store) {
    SettingsStore* previous = Installed();
    Installed() = store;
    return previous;
}
