// Emoji drawn with QPainter::drawText: QRawFont's glyph calls crash on this font in Qt 6.4.
#include "emoji/EmojiPicture.h"

#include "emoji/EmojiList.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

namespace {

// Below this side a picture is drawn at twice its side: the font's bitmaps scaled straight
// down to a few pixels come out blurred and off centre.
constexpr int SupersampledBelow = 64;

QFont emojiFont(int pixels)
{
    QFont font(EmojiFontFamily);
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

bool emojiFontInstalled()
{
    return QFontInfo(emojiFont(16)).family() == EmojiFontFamily;
}

QImage emojiPicture(const QString &emoji, int side)
{
    if (side < 1)
        return QImage();
    const int drawn = side < SupersampledBelow ? 2 * side : side;
    const QFont font = emojiFont(drawn);
    if (QFontInfo(font).family() != EmojiFontFamily)
        return QImage();
    const QString text = EmojiList::withoutSelectors(emoji);
    const QFontMetricsF metrics(font);
    // The em box (ascent and descent) is square in this font and a little narrower than
    // the advance: centred both ways, it holds every glyph.
    const qreal left = (drawn - metrics.horizontalAdvance(text)) / 2;
    const qreal baseline = (drawn - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    QImage picture(drawn, drawn, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.setFont(font);
        painter.drawText(QPointF(left, baseline), text);
    }
    if (drawn == side)
        return picture;
    return picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
