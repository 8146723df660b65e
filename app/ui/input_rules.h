#pragma once

// The mouse rules that hold on every screen, kept in one filter on the application (as
// the keyboard rules are) so that no screen has to repeat them:
//  - the wheel over a combo box, a spin box or a date field that does not have the focus
//    scrolls the page around it and never changes the value; with the focus, the wheel
//    steps the value as usual. The wheel no longer gives those inputs the focus: a click
//    or Tab does.
// Installed once; later calls do nothing.
void installInputRules();
