// The accessibility framework's start: the one call the program block makes once the
// application object is initialised, before the first form is created.
#pragma once

namespace zelt {

// In this order: the once-only decision whether screen-reader support is active (plug-in found
// and the reader's process running) and the reader object; the program's form classes units
// named, and those they named no dialogs, while they started; the units' registrations (the standard controls' adapters and
// behaviours, then the control library's); then the application's initialisation step, at which
// everything registered so far is sent to the plug-in. Later registrations are sent at once.
void StartAccessibility();

}  // namespace zelt
