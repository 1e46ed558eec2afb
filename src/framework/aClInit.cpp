/*
 * Constructing it calls aClRoot::Get, which creates the root and its two nodes.
 */
#include "aClInit.h"

#include "aClRoot.h"

aClInit::aClInit() {
    aClRoot::Get();
}
