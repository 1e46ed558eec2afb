/*
 * Calls aClApp::Get only so that the application object is created.
 */
#include "aAppInit.h"

#include "aClApp.h"

aAppInit::aAppInit() {
    aClApp::Get();
}
