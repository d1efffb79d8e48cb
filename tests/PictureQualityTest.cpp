// How close the import comes to three made pictures: the mean OKLab distance between
// the result drawn with the smileys' pictures and the picture as scaled, for each way
// of matching. Prints the table; matching by picture must win on sharp edges.
#include "import/PictureCells.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

constexpr int Side = 30 * CellPixels; // 30 x 30 cells, pictures at their scaled size

QImage gradient()
{
    QImage picture(Side, Side, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient across(0, 0, Side, Side);
    across.setColorAt(0, QColor(20, 30, 120));
    across.setColorAt(0.5, QColor(230, 200, 60));
    across.setColorAt(1, QColor(200, 40, 40));
    painter.fillRect(picture.rect(), across);
    return picture;
}

QImage logo()
{
    QImage picture(Side, Side, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 30, 30));
    painter.drawEllipse(QRect(40, 40, 240, 240));
    painter.setBrush(Qt::black);
    painter.drawRect(200, 300, 240, 60);
    painter.drawRect(300, 60, 30, 220);
    QPainterPath triangle;
    triangle.moveTo(40, 440);
    triangle.lineTo(180, 300);
    triangle.lineTo(180, 440);
    painter.setBrush(QColor(30, 80, 200));
    painter.drawPath(triangle);
    return picture;
}

// Soft blobs of colour under fine grain, as a photo of a textured surface.
QImage noise()
{
    std::mt19937 random(7);
    QImage picture(Side, Side, QImage::Format_RGB32);
    picture.fill(QColor(140, 110, 80));
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    std::uniform_int_distribution<int> at(0, Side), size(20, 120), channel(0, 255);
    for (int i = 0; i < 60; ++i) {
        QRadialGradient blob(at(random), at(random), size(random));
        blob.setColorAt(0, QColor(channel(random), channel(random), channel(random), 180));
        blob.setColorAt(1, Qt::transparent);
        painter.fillRect(picture.rect(), blob);
    }
    painter.end();
    std::normal_distribution<float> grain(0, 25);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const QRgb c = picture.pixel(x, y);
            const auto jitter = [&](int v) { return std::clamp(int(std::lround(v + grain(random))), 0, 255); };
            picture.setPixel(x, y, qRgb(jitter(qRed(c)), jitter(qGreen(c)), jitter(qBlue(c))));
        }
    return picture;
}

double meanDistance(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::sqrt(double(distanceSquared(oklabOf(a.pixel(x, y)), oklabOf(b.pixel(x, y)))));
    return sum / (a.width() * a.height());
}

struct Way {
    const char *name;
    Matching matching;
    bool dithering;
};
const Way ways[] = {
    {"by colour", Matching::ByColour, false},
    {"by colour, dithered", Matching::ByColour, true},
    {"by picture", Matching::ByPicture, false},
    {"by picture, dithered", Matching::ByPicture, true},
};

// The distance for each way, in the order of ways.
std::vector<double> distances(const QImage &picture, const SmileyLooks &looks)
{
    const PreparedPicture prepared(picture, {30, 30}, Matching::ByPicture, looks);
    std::vector<double> result;
    for (const Way &way : ways) {
        ImportSettings settings;
        settings.cells = prepared.cells();
        settings.matching = way.matching;
        settings.dithering = way.dithering;
        const CellArray cells = matchCells(prepared, looks, settings);
        result.push_back(meanDistance(drawCells(cells.cells.data(), 30, 30, looks.pictures()), prepared.scaled()));
    }
    return result;
}

} // namespace

TEST(PictureQuality, MatchingByPictureFollowsALogosEdgesCloser)
{
    const SmileyLooks looks(cellPictures(TSmileyPalette()));
    const struct {
        const char *name;
        QImage picture;
    } pictures[] = {{"gradient", gradient()}, {"logo", logo()}, {"noise", noise()}};
    std::printf("mean OKLab distance      ");
    for (const Way &way : ways)
        std::printf(" | %-20s", way.name);
    std::printf("\n");
    std::vector<double> logoDistances;
    for (const auto &p : pictures) {
        const std::vector<double> d = distances(p.picture, looks);
        std::printf("%-25s", p.name);
        for (double value : d)
            std::printf(" | %-20.4f", value);
        std::printf("\n");
        if (std::string(p.name) == "logo")
            logoDistances = d;
    }
    EXPECT_LT(logoDistances[2], logoDistances[0]) << "by picture against by colour";
    EXPECT_LT(logoDistances[3], logoDistances[1]) << "the same, dithered";
}
