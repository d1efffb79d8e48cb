// A test fixture: the shown window in a folder of its own, with the settings of earlier
// tests cleared before it is made and start-up's report of the missing conf forgotten.
#pragma once

#include "support/ConfFolder.h"
#include "support/WindowHarness.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTest>

struct WindowInFolder : ::testing::Test {
    // Settings left by an earlier test (the overview shown, recent files, the limit) must
    // not reach the next window, so they go before it is made.
    struct FreshSettings {
        FreshSettings() { QSettings().clear(); }
    } settings;
    ConfFolder folder;
    WindowHarness h;

    WindowInFolder() { h.script->errors.clear(); }

    QString path(const QString &name) const { return folder.root() + QLatin1Char('/') + name; }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(h.ui().StringGrid, key, modifiers);
    }
};
