// The limit's presets and the one reading of what the limit box holds.
#include "text/TextLimit.h"

#include "text/LengthTexts.h"

#include <algorithm>

namespace {
const QString NoLimit = QStringLiteral("без предела");
}

const std::vector<LimitPreset> &limitPresets()
{
    static const std::vector<LimitPreset> presets{
        {QStringLiteral("Telegram (4096)"), 4096},
        {QStringLiteral("Discord (2000)"), 2000},
        {NoLimit, 0},
    };
    return presets;
}

std::optional<qint64> parseLimit(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (const LimitPreset &preset : limitPresets())
        if (trimmed == preset.text)
            return preset.limit;
    // The box's former word for no limit, kept in earlier settings and habits.
    if (trimmed == QStringLiteral("нет"))
        return 0;
    QString digits = trimmed;
    digits.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 limit = digits.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return limit;
}

QString limitText(qint64 limit)
{
    for (const LimitPreset &preset : limitPresets())
        if (preset.limit == limit)
            return preset.text;
    return LengthTexts::grouped(limit);
}
