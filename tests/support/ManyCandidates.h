// Made candidates by the thousand, as an emoji set offers them: varied colours and
// shapes on a clear ground, the same on every machine.
#pragma once

#include "import/ImportCandidates.h"
#include "model/CellItems.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include <random>

inline ImportCandidates manyCandidates(int count)
{
    // The fixed seed gives the same sequence of draws on each call; changing the order of the hue,
    // level and inset draws below changes every later picture.
    std::mt19937 random(1870);
    std::uniform_int_distribution<int> hue(0, 359), level(60, 255), inset(0, 3);
    ImportCandidates candidates;
    for (int k = 0; k < count; ++k) {
        QImage picture(CellPixels, CellPixels, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsv(hue(random), level(random), level(random)));
        const int in = inset(random);
        // The body is shrunk by the inset on every side; an inset of 2 gives a square at (2, 2) of
        // side CellPixels - 4.
        const QRect body(in, in, CellPixels - 2 * in, CellPixels - 2 * in);
        // k % 4 cycles through ellipse, square, triangle and rounded square, so neighbouring
        // candidates differ in shape.
        switch (k % 4) {
        case 0:
            painter.drawEllipse(body);
            break;
        case 1:
            painter.drawRect(body);
            break;
        case 2: {
            QPainterPath triangle;
            triangle.moveTo(body.center().x(), body.top());
            triangle.lineTo(body.bottomRight());
            triangle.lineTo(body.bottomLeft());
            painter.drawPath(triangle);
            break;
        }
        default:
            painter.drawRoundedRect(body, 4, 4);
        }
        // Features of another colour, as a face's eyes and mouth.
        painter.setBrush(QColor::fromHsv(hue(random), level(random), level(random) / 3));
        painter.drawEllipse(QRect(4, 5, 3, 3));
        painter.drawEllipse(QRect(9, 5, 3, 3));
        // Only every third candidate gets a mouth, which varies the shapes further.
        if (k % 3 == 0)
            painter.drawRect(5, 11, 6, 2);
        // The painter is ended before the picture is copied into the candidate.
        painter.end();
        // The value is ItemValueBase + k, the group cycles through nine, and only the first 16
        // carry k in the last field, the rest -1.
        candidates.push_back({ItemValueBase + k, picture, QStringLiteral("item %1").arg(k),
                              QStringLiteral("group %1").arg(k % 9), k < 16 ? k : -1});
    }
    return candidates;
}
