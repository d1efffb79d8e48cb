// A listener that writes down what a model reported, one line per report.
#pragma once

#include "model/ModelListener.h"

#include <QStringList>

struct ModelReports : ModelListener {
    QStringList lines;

    void cellsChanged(QRect cells) override
    {
        lines << QStringLiteral("cells %1,%2-%3,%4").arg(cells.left()).arg(cells.top()).arg(cells.right()).arg(cells.bottom());
    }
    void cellsReplaced() override { lines << QStringLiteral("replaced"); }
    void pictureChanged(int i) override { lines << QStringLiteral("picture %1").arg(i); }
    void codeChanged(int i) override { lines << QStringLiteral("code %1").arg(i); }
};
