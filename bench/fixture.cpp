// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "fixture.h"

#include "benchcatalogue.h"

namespace OrvBench {

// Keeps one catalogue and the windows opened on it from case to case. The getters all go through
// use(), which returns at once when count and accent setting match what is held, and otherwise
// closes the windows, refills the catalogue and takes its labels anew. A window is built on the
// first request after that and later handed out in the state the last case left it.
void Fixture::use(int count, bool accented)
{
    if (size == count && nonAscii == accented)
        return;
    // Windows close before the refill, so none stays open over a catalogue that has been replaced.
    release();
    BenchCatalogue::fill(count, accented);
    labels = BenchCatalogue::names(count, accented);
    size = count;
    nonAscii = accented;
}

void Fixture::release()
{
    windows[0].reset();
    windows[1].reset();
    proxy.reset();
    bareWindows[0].reset();
    bareWindows[1].reset();
}

Window &Fixture::window(Kind kind, int count, bool accented)
{
    use(count, accented);
    std::unique_ptr<Window> &window = windows[kind == Kind::Filter ? 0 : 1];
    if (!window) {
        window.reset(new Window(kind));
        // Rows are chosen only at creation; later calls do not add to them.
        window->choose(kind == Kind::Filter ? FilterChosen : FeatureChosen);
    }
    return *window;
}

BareWindow &Fixture::bareWindow(Kind kind, int count, bool accented)
{
    use(count, accented);
    std::unique_ptr<BareWindow> &window = bareWindows[kind == Kind::Filter ? 0 : 1];
    if (!window) {
        window.reset(new BareWindow(kind));
        window->lowerLabels();
    }
    return *window;
}

ProxyReference &Fixture::proxyReference(int count)
{
    use(count);
    if (!proxy)
        proxy.reset(new ProxyReference(labels));
    return *proxy;
}

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

} // namespace OrvBench
