#pragma once

#include <QString>

class DemoWindow;

// Drives both dialogs through their own widgets with a few sample choices and saves the
// main window, the filter dialog and the assign dialog as PNG pictures in `directory`.
// Prints each path; answers the program's exit code.
int runScreenshotTour(DemoWindow &window, const QString &directory);
