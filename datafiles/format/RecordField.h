// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <utility>

// One field as read from a record file. Its text is always the characters as they
// stand in the file.
class RecordField {
public:
    RecordField(QString text, bool quoted);

    const QString& text() const& { return m_text; }
    // Moves the text out of a field about to go: saves a reference count round trip
    // per tip on a long load.
    QString text() && { return std::move(m_text); }
    bool isQuoted() const { return m_quoted; }

    // The field as a 16-bit integer, whether it was written bare or in quotes; a
    // fraction of zeros ("1.0") is allowed. fileName names the file it came from in
    // the error (the field does not keep the name, which every field of a long file
    // would copy).
    // Throws RuntimeError: Overflow outside -32768..32767, InvalidValue if not a whole number.
    qint16 toInt16(const QString& fileName) const;

private:
    QString m_text;
    bool m_quoted;
};
