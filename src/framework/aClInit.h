#pragma once

// The first base of the application object: makes sure the settings tree's root exists before any member
// of the application object is built.
class aClInit {
public:
    aClInit();
};
