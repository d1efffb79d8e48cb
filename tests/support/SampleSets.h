// Small smiley sets tests build: items with codes and pictures of one colour each.
#pragma once

#include "model/CellItems.h"
#include "model/SetLibrary.h"

#include <QColor>
#include <QImage>

#include <memory>

struct SampleItem {
    QString id;
    QStringList codes;
    QColor colour = Qt::red;
    bool hidden = false;
};

// A set of items, each picture a 16 x 16 square of its colour.
inline std::shared_ptr<SmileySet> sampleSet(const QString &id, const QString &name, const std::vector<SampleItem> &items,
                                            const SetFill &fill = {})
{
    auto set = std::make_shared<SmileySet>();
    set->id = id;
    set->name = name;
    set->fill = fill;
    std::vector<QImage> pictures;
    for (const SampleItem &sample : items) {
        SetItem item;
        item.id = sample.id;
        item.codes = sample.codes;
        item.title = sample.id;
        item.group = name;
        item.hidden = sample.hidden;
        if (set->size() < QuickItems)
            set->quick[size_t(set->size())] = item.id;
        set->addItem(item);
        QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
        picture.fill(sample.colour);
        pictures.push_back(picture);
    }
    set->pictures = std::make_shared<StoredPictures>(std::move(pictures));
    return set;
}

// The value a cell takes for item of set.
inline SmileyIndex itemValue(const QString &set, const QString &item)
{
    return CellItems::valueOf({set, item});
}
