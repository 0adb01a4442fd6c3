// SPDX-License-Identifier: MIT
#include "TipText.h"

#include "Cp1250.h"

#include <QtAlgorithms>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Sixteen units at once: false when one is a quote or a tab and AsItIs is asked; else
// the kinds of the characters outside ASCII, which are the only ones to look up, ANDed
// into all (every character below U+0080 is storable).
bool runOf(const std::array<unsigned char, beyondPage + 1>& table, const char16_t* units, Kind kind,
           unsigned char& all)
{
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 8));
    if (kind == AsItIs) {
        const __m128i quote = _mm_set1_epi16(u'"');
        const __m128i tab = _mm_set1_epi16(u'\t');
        const __m128i changing = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(first, quote), _mm_cmpeq_epi16(first, tab)),
            _mm_or_si128(_mm_cmpeq_epi16(second, quote), _mm_cmpeq_epi16(second, tab)));
        if (_mm_movemask_epi8(changing) != 0)
            return false;
    }
    const __m128i aboveAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    // Two bits a unit, set for a unit below U+0080.
    const unsigned ascii =
        unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(first, aboveAscii), zero))) |
        unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(second, aboveAscii), zero))) << 16;
    for (unsigned others = ~ascii & 0x55555555u; others != 0; others &= others - 1)
        all &= kindOf(table, units[qCountTrailingZeroBits(others) / 2]);
    return all != 0;
}
#else
bool runOf(const std::array<unsigned char, beyondPage + 1>& table, const char16_t* units, Kind,
           unsigned char& all)
{
    for (qsizetype k = 0; k < 16; ++k)
        all &= kindOf(table, units[k]);
    return all != 0;
}
#endif

// True when every character of the text is of that kind: the text is then its own
// stored form, and nothing needs composing, encoding or copying. Tips brought in by
// the million are mostly such, and mostly ASCII: sixteen characters are looked at
// together, and only those outside ASCII looked up one by one.
bool allOf(QStringView text, Kind kind)
{
    const std::array<unsigned char, beyondPage + 1>& table = kinds();
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    unsigned char all = kind;
    qsizetype i = 0;
    for (; i + 16 <= size; i += 16) {
        if (!runOf(table, units + i, kind, all))
            return false;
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
    if (allOf(text, AsItIs))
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
    return allOf(typed, Storable) ? QString() : Cp1250::unencodable(typed);
}

QString TipText::unstorable(const QStringList& texts)
{
    if (std::all_of(texts.begin(), texts.end(),
                    [](const QString& text) { return allOf(text, Storable); }))
        return QString();
    return Cp1250::unencodable(texts.join(u'\n'));
}

bool TipText::storedAsTheyStand(const QStringList& texts)
{
    return std::all_of(texts.begin(), texts.end(),
                       [](const QString& text) { return allOf(text, AsItIs); });
}

QList<qsizetype> TipText::holdingUnstorable(const QStringList& texts)
{
    QList<qsizetype> places;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!allOf(texts.at(i), Storable) && !Cp1250::unencodable(texts.at(i)).isEmpty())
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
