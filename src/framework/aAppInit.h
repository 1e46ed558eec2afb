#pragma once

// The base of the per-window form object: makes sure the application object exists (and with it the
// settings tree and the program's own settings, loaded) before the window declares its settings.
class aAppInit {
public:
    aAppInit();
};
