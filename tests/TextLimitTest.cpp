// What the limit box accepts: the presets, typed numbers in the ways they are written,
// the words for no limit, and refusals.
#include "text/TextLimit.h"

#include <gtest/gtest.h>

// Each row pairs a box text with what parseLimit must return: digits grouped by a plain or
// no-break space, with outer spaces, read as one number; a preset label reads as the number in its
// brackets; the no-limit words and "0" give 0; and empty text, letters, a sign, a fraction, a
// letter after the digits or a value beyond qint64 give std::nullopt.
TEST(TextLimit, ReadsWhatTheBoxHolds)
{
    const struct {
        QString text;
        std::optional<qint64> limit;
    } cases[] = {
        {"4096", 4096},
        {"4 096", 4096},
        {QString("4") + QChar(0x00A0) + "096", 4096},
        {" 10 000 ", 10000},
        {"2 000", 2000}, // the box's former presets
        {"Telegram (4096)", 4096},
        {"Discord (2000)", 2000},
        {"без предела", 0},
        {"нет", 0},
        {"0", 0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-5", std::nullopt},
        {"40 96x", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    // Streaming the text makes a failing row name itself.
    for (const auto &c : cases)
        EXPECT_EQ(parseLimit(c.text), c.limit) << c.text.toStdString();
}

TEST(TextLimit, PresetsReadBackAndLimitsShowAsTheyAreRead)
{
    ASSERT_EQ(limitPresets().size(), 3u);
    EXPECT_EQ(limitPresets()[0].text, "Telegram (4096)");
    EXPECT_EQ(limitPresets()[1].text, "Discord (2000)");
    EXPECT_EQ(limitPresets()[2].text, "без предела");
    for (const LimitPreset &preset : limitPresets())
        EXPECT_EQ(parseLimit(preset.text), preset.limit);
    EXPECT_EQ(limitText(0), "без предела");
    EXPECT_EQ(limitText(4096), "Telegram (4096)") << "a preset's value shows its name";
    EXPECT_EQ(limitText(2000), "Discord (2000)");
    EXPECT_EQ(limitText(4097), "4 097");
    // Every value, preset or not, must come back unchanged through limitText and parseLimit, so a
    // shown form such as "4 097" is always one the box accepts.
    for (const qint64 limit : {qint64(0), qint64(7), qint64(2000), qint64(4096), qint64(1234567)})
        EXPECT_EQ(parseLimit(limitText(limit)), limit);
}
