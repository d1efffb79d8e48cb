// The text's limit as the status bar offers and reads it: the presets and a typed number.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// A limit offered by name beside the typed number; 0 is no limit.
struct LimitPreset {
    QString text;
    qint64 limit;
};

// "Telegram (4096)", "Discord (2000)", "без предела", in the order they are offered.
const std::vector<LimitPreset> &limitPresets();

// What was chosen or typed, as a limit (0 for none): a preset's text, a number with its
// thousands set apart by spaces or no-break spaces ("4096", "4 096"), "0", "без предела"
// or "нет". Surrounding spaces are ignored. nullopt for anything else (letters, a
// negative number, a number too large for a limit).
std::optional<qint64> parseLimit(const QString &text);

// How a limit is shown in the box: the preset's text when a preset has that limit
// ("Telegram (4096)", "без предела" for 0), else the number grouped ("4 096").
QString limitText(qint64 limit);
