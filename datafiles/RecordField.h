#pragma once

#include <QString>
#include <utility>

// One field as read from a record file. Its text is always the characters as they
// stand in the file; an unquoted field that reads as a decimal number is a number too.
class RecordField {
public:
    RecordField(QString text, bool quoted);

    const QString& text() const& { return m_text; }
    // Moves the text out of a field about to go: saves a reference count round trip
    // per tip on a million-tip load.
    QString text() && { return std::move(m_text); }
    bool isQuoted() const { return m_quoted; }
    bool isNumber() const;

    // The field as a 16-bit integer, whether it was written bare or in quotes; fileName
    // names the file it came from in the error. (The field does not keep the name:
    // copying it into each of a million fields cost a tenth of the reading time.)
    // Throws RuntimeError: Overflow outside -32768..32767, InvalidValue if not a whole number.
    qint16 toInt16(const QString& fileName) const;

private:
    QString m_text;
    bool m_quoted;
};
