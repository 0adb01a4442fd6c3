#pragma once

#include <QString>

// One field as read from a record file. Its text is always the characters as they
// stand in the file; an unquoted field that reads as a decimal number is a number too.
class RecordField {
public:
    RecordField(QString text, bool quoted, const QString& fileName);

    const QString& text() const { return m_text; }
    bool isQuoted() const { return m_quoted; }
    bool isNumber() const;

    // The field as a 16-bit integer, whether it was written bare or in quotes.
    // Throws RuntimeError: Overflow outside -32768..32767, InvalidValue if not a whole number.
    qint16 toInt16() const;

private:
    QString m_text;
    bool m_quoted;
    QString m_fileName;
};
