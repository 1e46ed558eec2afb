#pragma once

#include <cstdint>

#include "MessageBox.h"
#include "aStrd.h"

// Shows a modal message box and answers the operator's choice. The texts are used during the call
// only. User-interface thread only; the call returns when the operator has answered.
//   icon: "!" exclamation, "?" question, "i" information, "x" stop; any other code (case counts, the
//         empty one included) shows no icon.
//   buttons: "Ok|Cancel", "Retry|Cancel", "Yes|No" or "Yes|No|Cancel" compared exactly; any other text
//         shows an OK button alone.
//   answer: 1 for OK, Yes and Retry; No gives 0 in a "Yes|No" box and 2 otherwise; Cancel, closing the
//         box and anything else give 0.
int32_t Message(aStrd text, aStrd caption, aStrd icon, aStrd buttons);

// The parts of Message, each without a box.
MessageIcon MessageIconOf(aStrd code);
MessageButtons MessageButtonsOf(aStrd set);
int32_t MessageAnswerOf(MessageButtons buttons, MessageButton pressed);

// Shows text in the platform's standard error box (a failure the program could not avoid).
void ShowErrorBox(aStrd text);
