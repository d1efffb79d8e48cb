// A listener that writes down what a model reported, one line per report.
#pragma once

#include "model/ModelListener.h"

#include <QStringList>

// Every report is appended as one line to lines, so a test can compare both the order and the
// content of what the model reported.
struct ModelReports : ModelListener {
    QStringList lines;

    static QString rect(QRect r)
    {
        // Uses QRect's inclusive right and bottom: QRect(2, 3, 4, 1) gives "2,3-5,3".
        return QStringLiteral("%1,%2-%3,%4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
    }
    void cellsChanged(const CellsChange &change) override
    {
        // Empty bounds are written "none"; the emptied count and the erased rectangle are added
        // only when present.
        QString line = QStringLiteral("cells %1").arg(change.bounds.isEmpty() ? QStringLiteral("none") : rect(change.bounds));
        if (!change.emptied.empty())
            line += QStringLiteral(" emptied %1").arg(change.emptied.size());
        if (!change.erased.isEmpty())
            line += QStringLiteral(" erased %1").arg(rect(change.erased));
        lines << line;
    }
    void cellsReplaced() override { lines << QStringLiteral("replaced"); }
    void pictureChanged(int i) override { lines << QStringLiteral("picture %1").arg(i); }
    void codeChanged(int i) override { lines << QStringLiteral("code %1").arg(i); }
};
