// The pack readers' shared part: the text, the messages, and the entries made of codes.
#include "storage/PackListing.h"

#include "storage/FileError.h"
#include "text/AnsiText.h"
#include "text/LengthTexts.h"
#include "text/LocalName.h"

#include <QStringDecoder>

namespace {

// How many repeated codes the message after an import names before it counts the rest.
constexpr int NamedRepeats = 20;

// Every pack message names its path through LocalName::display.
QString shown(const QString &path)
{
    return LocalName::display(path);
}

} // namespace

namespace PackText {

QString decode(QByteArrayView bytes)
{
    // A leading byte-order mark is dropped so it does not become the first character of the first
    // line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // The whole buffer is decoded in one pass, so hasError afterwards tells whether any byte
    // anywhere was invalid UTF-8. Then the whole buffer, not just the bad part, is decoded by the
    // fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return AnsiText::toUnicode(bytes);
    return text;
}

QString atLine(const QString &path, int line, const QString &reason)
{
    if (line == 0)
        return QStringLiteral("Папка набора «%1»: %2").arg(shown(path), reason);
    return QStringLiteral("Файл набора «%1», строка %2: %3").arg(shown(path)).arg(line).arg(reason);
}

void raiseAtLine(const QString &path, int line, const QString &reason)
{
    throw FileError(atLine(path, line, reason));
}

void raiseTooLarge(const QString &path)
{
    throw FileError(QStringLiteral("Файл набора «%1» слишком большой: можно не больше 1 МБ").arg(shown(path)));
}

QString repeatedText(const std::vector<RepeatedCode> &repeated)
{
    if (repeated.empty())
        return {};
    QStringList named;
    // Stops after NamedRepeats names. With 25 repeats, the first 20 are named and " и ещё 5"
    // follows.
    for (size_t i = 0; i < repeated.size() && i < size_t(NamedRepeats); ++i) {
        const RepeatedCode &r = repeated[i];
        named << (r.line > 0 ? QStringLiteral("«%1» (строка %2)").arg(r.code).arg(r.line)
                             : QStringLiteral("«%1»").arg(r.code));
    }
    QString text = QStringLiteral("Повторные коды пропущены, действует первый: ") + named.join(QStringLiteral(", "));
    if (repeated.size() > size_t(NamedRepeats))
        text += QStringLiteral(" и ещё ") + LengthTexts::grouped(qint64(repeated.size()) - NamedRepeats);
    return text;
}

} // namespace PackText

void PackBuilder::add(const QString &picture, const QString &code, const QString &title, const QString &group,
                      bool hidden, int line)
{
    // Repeats are checked before the picture, so a repeated code never joins any entry. The first
    // occurrence stands and the repeat's line is noted.
    if (codes_.contains(code)) {
        listing_.repeated.push_back({code, line});
        return;
    }
    codes_.insert(code);
    // A picture seen before gets the code added to its entry. hidden is ANDed in, so one visible
    // code makes the whole entry visible.
    if (const auto found = byPicture_.constFind(picture); found != byPicture_.constEnd()) {
        PackEntry &entry = listing_.entries[size_t(*found)];
        entry.codes << code;
        entry.hidden = entry.hidden && hidden;
        return;
    }
    // The cap is checked only when a new picture would make a new entry, so more codes for known
    // pictures never raise. The 5000th entry is taken and the 5001st raises at its line.
    if (listing_.entries.size() >= size_t(MaxPackEntries))
        PackText::raiseAtLine(path_, line,
                              QStringLiteral("смайликов больше %1, столько набор не берёт")
                                  .arg(LengthTexts::grouped(MaxPackEntries)));
    // The index is stored before push_back, so it equals the new entry's position.
    byPicture_.insert(picture, int(listing_.entries.size()));
    listing_.entries.push_back({picture, {code}, title, group, hidden, line});
}

PackListing PackBuilder::finish(QString name)
{
    // The wording picks "папке" or "файле" by folder_.
    if (listing_.entries.empty())
        throw FileError(QStringLiteral("В %1 набора «%2» нет ни одного смайлика")
                            .arg(folder_ ? QStringLiteral("папке") : QStringLiteral("файле"), shown(path_)));
    listing_.name = std::move(name);
    // The listing is moved out, so finish is meant to be called once.
    return std::move(listing_);
}
