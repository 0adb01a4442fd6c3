// SPDX-License-Identifier: MIT
#include "RecordField.h"

#include "RuntimeError.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

bool isDigits(QStringView text)
{
    // Empty text is no number, so a lone "-" fails once its sign is dropped.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The text without a fraction made only of zeros ("1.0" is the number 1).
QStringView withoutZeroFraction(QStringView text)
{
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return text;
    const QStringView fraction = text.mid(point + 1);
    // Only a non-empty fraction of zeros goes: "1.00" becomes "1", while "1." and "1.5" keep their
    // point and then fail the digit test.
    const bool zeros = !fraction.isEmpty() && std::all_of(fraction.begin(), fraction.end(),
                                                          [](QChar c) { return c == u'0'; });
    return zeros ? text.left(point) : text;
}

bool isWholeNumber(QStringView text)
{
    if (text.startsWith(u'-'))
        text = text.mid(1);
    return isDigits(text);
}

} // namespace

RecordField::RecordField(QString text, bool quoted)
    : m_text(std::move(text))
    , m_quoted(quoted)
{}

qint16 RecordField::toInt16(const QString& fileName) const
{
    // Spaces around the number are ignored; InvalidValue quotes the field as it stands, Overflow
    // the trimmed text.
    const QString trimmed = m_text.trimmed();
    const QStringView number = withoutZeroFraction(trimmed);
    if (!isWholeNumber(number))
        throw RuntimeError::invalidValue(m_text, fileName);
    bool ok = false;
    const qlonglong value = number.toLongLong(&ok);
    // Digits past qlonglong's range clear ok and count as Overflow too, like "40000", which is
    // above 32767.
    if (!ok || value < std::numeric_limits<qint16>::min() ||
        value > std::numeric_limits<qint16>::max())
        throw RuntimeError::overflow(trimmed);
    return static_cast<qint16>(value);
}
