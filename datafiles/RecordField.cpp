/*
 * Tells whether a field's text reads as a number and turns it into a 16-bit integer; the digit
 * checks run before Qt converts anything, so a leading minus is the only sign or extra character
 * either function accepts.
 */
#include "RecordField.h"

#include "RuntimeError.h"

#include <limits>
#include <utility>

namespace {

bool isDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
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

bool RecordField::isNumber() const
{
    if (m_quoted)
        return false;
    QStringView text(m_text);
    if (text.startsWith(u'-'))
        text = text.mid(1);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return isDigits(text);
    // A point needs digits on both sides: "-1.5" is a number, while "1." and ".5" are not.
    return isDigits(text.left(point)) && isDigits(text.mid(point + 1));
}

qint16 RecordField::toInt16(const QString& fileName) const
{
    const QString trimmed = m_text.trimmed();
    if (!isWholeNumber(trimmed))
        throw RuntimeError::invalidValue(m_text, fileName);
    bool ok = false;
    // The text is already only digits, so ok fails only past the qlonglong range, and that is
    // reported as overflow too.
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint16>::min() ||
        value > std::numeric_limits<qint16>::max())
        throw RuntimeError::overflow(trimmed);
    return static_cast<qint16>(value);
}
