// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

#include <QString>

class DemoWindow;

// What the tour chooses in the dialogs: the sample's attributes with the conditions and values
// its pictures show, or, on any other catalogue, the first attributes offered as they come.
enum class TourChoices {
    Sample,
    FirstOffered
};

// Drives both dialogs through their own widgets with a few choices and saves the main window,
// the filter dialog and the assign dialog as PNG pictures in `directory`. Prints each path;
// answers the program's exit code.
int runScreenshotTour(DemoWindow &window, const QString &directory, TourChoices choices);
