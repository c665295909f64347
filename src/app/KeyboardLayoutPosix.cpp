/*
 * Answers true without reading the event, which therefore stays unnamed.
 */
#include "KeyboardLayout.h"

bool LayoutMakesCharacterWithCtrlAlt(const QKeyEvent&) {
    return true;
}
