// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// What the cases of one catalogue size share: the catalogue, its labels, and the windows that
// persist from case to case; rebuilt when the size changes.

#include "benchsetup.h"
#include "dialogwindow.h"
#include "references.h"

#include <QStringList>

#include <memory>

namespace OrvBench {

struct Fixture
{
    int size = 0;
    bool nonAscii = false;
    QStringList labels;
    std::unique_ptr<Window> windows[2];
    std::unique_ptr<ProxyReference> proxy;
    std::unique_ptr<BareWindow> bareWindows[2];

    // Fills the catalogue with `count` attributes, unless it holds them already.
    void use(int count, bool accented = false);
    // Closes every window it keeps, so that the next one opens alone.
    void release();
    // The dialog of that catalogue, shown, with its persistent rows chosen.
    Window &window(Kind kind, int count, bool accented = false);
    // The bare window of that catalogue, shown, with its labels lowered.
    BareWindow &bareWindow(Kind kind, int count, bool accented = false);
    ProxyReference &proxyReference(int count);
};

Fixture &fixture();

} // namespace OrvBench
