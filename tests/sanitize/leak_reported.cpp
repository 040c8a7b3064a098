// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// Leaks on purpose, where the leak suppressions must not reach: a row left undeleted, and
// a block allocated in a paint that the offscreen platform's first expose of the window
// drives. The check passes when LeakSanitizer reports both.

#include <orv/items/attrfilterlwi.h>

#include <QApplication>
#include <QWidget>

namespace {

void *volatile kept = nullptr;

class LeakingWidget : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!kept)
            kept = new char[4321];
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    {
        LeakingWidget widget;
        widget.show();
        while (!kept)
            QApplication::processEvents();
    }
    kept = nullptr;
    new OrvQt::AttrFilterLWI;
    return 0;
}
