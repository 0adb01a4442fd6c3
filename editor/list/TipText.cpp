// SPDX-License-Identifier: MIT
#include "TipText.h"

#include "Cp1250.h"

#include <QtAlgorithms>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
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
// leaves it as it was typed: no quote and no tab (AsItIs). Past U+2200 the code page
// holds nothing: the last entry, never set, stands for all those characters.
enum Kind : unsigned char { Storable = 1, AsItIs = 2 };

constexpr char16_t beyondPage = 0x2200;

const std::array<unsigned char, beyondPage + 1>& kinds()
{
    static const auto table = [] {
        std::array<unsigned char, beyondPage + 1> kind{};
        for (char16_t unit = 0; unit < beyondPage; ++unit) {
            // Any other character reads back as "?", or as another.
            if (!Cp1250::holds(unit))
                continue;
            const QChar c(unit);
            const QString alone(c);
            if (c.combiningClass() != 0 || Cp1250::storedForm(alone) != alone)
                continue;
            kind[unit] = Storable | (c == u'"' || c == u'\t' ? 0 : AsItIs);
        }
        return kind;
    }();
    return table;
}

unsigned char kindOf(const std::array<unsigned char, beyondPage + 1>& table, char16_t unit)
{
    return table[std::min(unit, beyondPage)];
}

// True when every character of the text is of that kind: the text is then its own
// stored form, and nothing needs composing, encoding or copying. Tips brought in by
// the million are mostly such, and mostly ASCII: sixteen characters are looked at
// together, in loops over arrays of a fixed length that compilers turn into wide
// instructions, and only those that may not be of the kind are looked up one by one:
// the characters outside ASCII (every character below U+0080 is storable), and for
// AsItIs a quote or a tab.
template <Kind kind> bool allOf(QStringView text)
{
    constexpr qsizetype run = 16;
    const std::array<unsigned char, beyondPage + 1>& table = kinds();
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    constexpr bool asItIs = kind == AsItIs;
    unsigned char all = kind;
    qsizetype i = 0;
    for (; i + run <= size; i += run) {
        char16_t here[run];
        std::memcpy(here, units + i, sizeof here);
        // A flag byte a character, 1 for one to look up.
        unsigned char lookUp[run];
        for (qsizetype k = 0; k < run; ++k)
            lookUp[k] =
                ((here[k] & 0xFF80) != 0) | (asItIs & ((here[k] == u'"') | (here[k] == u'\t')));
        for (qsizetype half = 0; half < run; half += 8) {
            for (std::uint64_t flags = qFromLittleEndian<std::uint64_t>(lookUp + half); flags != 0;
                 flags &= flags - 1)
                all &= kindOf(table, here[half + qCountTrailingZeroBits(flags) / 8]);
        }
    }
    for (; i < size; ++i)
        all &= kindOf(table, units[i]);
    return all != 0;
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
    if (std::all_of(texts.begin(), texts.end(),
                    [](const QString& text) { return allOf<Storable>(text); }))
        return QString();
    return Cp1250::unencodable(texts.join(u'\n'));
}

bool TipText::storedAsTheyStand(const QStringList& texts)
{
    return std::all_of(texts.begin(), texts.end(),
                       [](const QString& text) { return allOf<AsItIs>(text); });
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
