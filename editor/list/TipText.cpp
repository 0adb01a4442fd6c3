// SPDX-License-Identifier: MIT
#include "TipText.h"

#include "Cp1250.h"
#include "TextRuns.h"

#include <QtAlgorithms>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// What each character of the basic plane becomes when folded: its base letter, case
// folded; 0 for a combining mark, which folding drops.
const std::array<char16_t, 0x10000>& foldingTable()
{
    static const auto table = [] {
        auto folded = std::make_unique<std::array<char16_t, 0x10000>>();
        for (char32_t unit = 0; unit < 0x10000; ++unit) {
            QChar c(static_cast<char16_t>(unit));
            if (c.isSurrogate()) {
                (*folded)[unit] = c.unicode();
                continue;
            }
            if (c.category() == QChar::Mark_NonSpacing) {
                (*folded)[unit] = 0;
                continue;
            }
            const QString decomposed = c.decomposition();
            if (!decomposed.isEmpty() && c.decompositionTag() != QChar::NoDecomposition &&
                decomposed.at(0).isLetter())
                c = decomposed.at(0);
            // Neither has a decomposition of its own.
            if (c == u'ł')
                c = u'l';
            else if (c == u'Ł')
                c = u'L';
            (*folded)[unit] = c.toCaseFolded().unicode();
        }
        return folded;
    }();
    return *table;
}

// What the file does with a character of a tip: holds it as its own byte and reads it
// back the same, joining it with no character before it (Storable); and, what is more,
// leaves it as it was typed: no quote and no tab (AsItIs). An entry for every unit,
// so that a look-up needs no comparison; past U+2200 the code page holds nothing.
enum Kind : unsigned char { Storable = 1, AsItIs = 2 };

constexpr char16_t beyondPage = 0x2200;

using Kinds = std::array<unsigned char, 0x10000>;

const Kinds& kinds()
{
    static const auto table = [] {
        auto kind = std::make_unique<Kinds>();
        kind->fill(0);
        for (char16_t unit = 0; unit < beyondPage; ++unit) {
            // Any other character reads back as "?", or as another.
            if (!Cp1250::holds(unit))
                continue;
            const QChar c(unit);
            const QString alone(c);
            if (c.combiningClass() != 0 || Cp1250::storedForm(alone) != alone)
                continue;
            (*kind)[unit] = Storable | (c == u'"' || c == u'\t' ? 0 : AsItIs);
        }
        return kind;
    }();
    return *table;
}

unsigned char kindOf(const Kinds& table, char16_t unit)
{
    return table[unit];
}

// The kinds the characters of a word all are of, in a sequence without a loop or a
// branch.
template <std::size_t... k>
Q_ALWAYS_INLINE unsigned char kindsOfWord(const Kinds& table, const char16_t* units,
                                          std::index_sequence<k...>)
{
    return (kindOf(table, units[k]) & ...);
}

// Whether every character of a text is of that kind: the text is then its own stored
// form, and nothing needs composing, encoding or copying. Tips brought in by the
// million are mostly such, and mostly ASCII: a run of characters is looked at together,
// and only the words of eight that hold one that may not be of the kind go through the
// table: one outside ASCII (every character below U+0080 is storable), and for AsItIs
// a quote or a tab.
template <Kind kind> struct KindSteps {
    const Kinds& table;
    const char16_t* units;

    template <qsizetype length> Q_ALWAYS_INLINE bool run(qsizetype at) const
    {
        constexpr bool asItIs = kind == AsItIs;
        char16_t here[length];
        std::memcpy(here, units + at, sizeof here);
        // A flag byte a character, 1 for one to look up.
        unsigned char lookUp[length];
        for (qsizetype k = 0; k < length; ++k)
            lookUp[k] =
                ((here[k] & 0xFF80) != 0) | (asItIs & ((here[k] == u'"') | (here[k] == u'\t')));
        if (!wordOfKind(lookUp, units + at))
            return false;
        if constexpr (length == TextRuns::runLength)
            return wordOfKind(lookUp + TextRuns::wordLength, units + at + TextRuns::wordLength);
        return true;
    }

    Q_ALWAYS_INLINE bool wordOfKind(const unsigned char* lookUp, const char16_t* word) const
    {
        return qFromLittleEndian<std::uint64_t>(lookUp) == 0 ||
               (kindsOfWord(table, word, std::make_index_sequence<TextRuns::wordLength>()) &
                kind) != 0;
    }
};

template <Kind kind> bool allOf(const Kinds& table, QStringView text)
{
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    if (size < TextRuns::wordLength) {
        unsigned char all = kind;
        for (qsizetype i = 0; i < size; ++i)
            all &= kindOf(table, units[i]);
        return all != 0;
    }
    return TextRuns::cover(size, KindSteps<kind>{table, units}) == size;
}

template <Kind kind> bool allOf(QStringView text)
{
    return allOf<kind>(kinds(), text);
}

} // namespace

QString TipText::storedForm(const QString& typed)
{
    return Cp1250::storedForm(withTypographicQuotes(onOneLine(typed)));
}

QString TipText::storedKeepingLines(const QString& text)
{
    if (allOf<AsItIs>(text))
        return text;
    QString kept = text;
    kept.replace(u'\t', u' ');
    return Cp1250::storedForm(withTypographicQuotes(kept));
}

QString TipText::corrected(const QString& old, const QString& typedAsIs)
{
    // A letter pasted as a base letter and a combining mark must meet its mark before
    // the unchanged start is found, or the mark alone would be stored, as "?".
    const QString typed = Cp1250::composed(typedAsIs);
    const qsizetype limit = std::min(old.size(), typed.size());
    qsizetype start = 0;
    while (start < limit && old.at(start) == typed.at(start))
        ++start;
    qsizetype end = 0;
    while (end < limit - start && old.at(old.size() - 1 - end) == typed.at(typed.size() - 1 - end))
        ++end;
    // Never split a character of two UTF-16 units between kept and stored parts.
    if (start > 0 && typed.at(start - 1).isHighSurrogate())
        --start;
    if (end > 0 && typed.at(typed.size() - end).isLowSurrogate())
        --end;
    // Typed where the tip's lines are shown as lines, a line break is meant as one.
    const QString changed = typed.mid(start, typed.size() - start - end);
    return old.left(start) + storedKeepingLines(changed) + old.right(end);
}

QString TipText::unstorable(const QString& typed)
{
    return allOf<Storable>(typed) ? QString() : Cp1250::unencodable(typed);
}

QString TipText::unstorable(const QStringList& texts)
{
    const Kinds& table = kinds();
    if (std::all_of(texts.begin(), texts.end(),
                    [&table](const QString& text) { return allOf<Storable>(table, text); }))
        return QString();
    return Cp1250::unencodable(texts.join(u'\n'));
}

bool TipText::storedAsTheyStand(const QStringList& texts)
{
    const Kinds& table = kinds();
    return std::all_of(texts.begin(), texts.end(),
                       [&table](const QString& text) { return allOf<AsItIs>(table, text); });
}

bool TipText::storedAsItStands(QStringView text)
{
    return allOf<AsItIs>(text);
}

QList<qsizetype> TipText::holdingUnstorable(const QStringList& texts)
{
    QList<qsizetype> places;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!allOf<Storable>(texts.at(i)) && !Cp1250::unencodable(texts.at(i)).isEmpty())
            places << i;
    }
    return places;
}

QString TipText::forEditing(const QString& tip)
{
    QString text = tip;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString TipText::fromEditing(const QString& edited, const QString& tip)
{
    // Untouched, a tip keeps every break as it was, of whatever kind each is.
    if (edited == forEditing(tip))
        return tip;
    const QString lineBreak = tip.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n")
                              : tip.contains(u'\r')               ? QStringLiteral("\r")
                              : tip.contains(u'\n')               ? QStringLiteral("\n")
                                                                  : QStringLiteral("\r\n");
    QString text = edited;
    return lineBreak == QLatin1String("\n") ? text : text.replace(u'\n', lineBreak);
}

QString TipText::onOneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    return text;
}

QString TipText::folded(QStringView text)
{
    QString result;
    appendFolded(result, text);
    return result;
}

void TipText::appendFolded(QString& out, QStringView text)
{
    const std::array<char16_t, 0x10000>& table = foldingTable();
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char16_t* end = reinterpret_cast<char16_t*>(out.data()) + start;
    for (const QChar c : text) {
        if (const char16_t folded = table[c.unicode()])
            *end++ = folded;
    }
    out.truncate(end - reinterpret_cast<const char16_t*>(out.constData()));
}

TipText::Span TipText::foundIn(QStringView text, QStringView folded)
{
    if (folded.isEmpty())
        return {};
    // Folding keeps a character or drops it: each folded one remembers where it was.
    const std::array<char16_t, 0x10000>& table = foldingTable();
    QString foldedText;
    foldedText.reserve(text.size());
    std::vector<qsizetype> from;
    from.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (const char16_t c = table[text[at].unicode()]) {
            foldedText += QChar(c);
            from.push_back(at);
        }
    }
    const qsizetype found = QStringView(foldedText).indexOf(folded);
    if (found < 0)
        return {};
    const qsizetype start = from[found];
    qsizetype end = from[found + folded.size() - 1] + 1;
    while (end < text.size() && !table[text[end].unicode()])
        ++end;
    return {start, end - start};
}

QString TipText::withTypographicQuotes(const QString& text)
{
    if (!text.contains(u'"'))
        return text;
    QString result = text;
    bool opening = true;
    for (QChar& c : result) {
        if (c == u'"') {
            c = opening ? u'„' : u'”';
            opening = !opening;
        }
    }
    return result;
}
