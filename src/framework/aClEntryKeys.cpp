/*
 * Load and Save run the change list of the matching command node below RootKey with this entry's
 * node.
 */
#include "aClEntry.h"
#include "aClNode.h"
#include "aKeyStack.h"

void aClEntry::Load() {
    aClNode* command = FindKeyCommandNode(false);
    if (command && Node) Invoke(command->ChangeList, Node);
}

void aClEntry::Save() {
    aClNode* command = FindKeyCommandNode(true);
    if (command && Node) Invoke(command->ChangeList, Node);
}
