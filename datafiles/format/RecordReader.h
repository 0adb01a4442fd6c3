// SPDX-License-Identifier: MIT
#pragma once

#include "ContentHash.h"
#include "FileStamp.h"
#include "RecordField.h"
#include "TextEncoding.h"

#include <QByteArray>
#include <QString>
#include <limits>
#include <memory>
#include <optional>

class QIODevice;
class RegularFile;

// Reads the fields of a record file: a quoted field runs to the next double quote,
// a bare one to the next comma or line end (CR LF, lone CR or lone LF) with trailing
// spaces dropped. A UTF-8 byte order mark at the start is skipped; spaces that run to
// the end of the file are its end. Reads the device in chunks, only as far as the
// fields asked for. The text is Windows-1250, or UTF-8 where TextEncoding takes the
// file's bytes for it, as it settles that while reading.
class RecordReader {
public:
    static constexpr qsizetype keepAll = std::numeric_limits<qsizetype>::max();

    // Opens the file by name, relative to the current directory; only a regular file
    // (after links) is read. Throws RuntimeError: FileNotFound, AccessDenied,
    // NotRegularFile or DeviceError.
    explicit RecordReader(const QString& fileName);
    // Reads from an open device owned by the caller; fileName is used in messages only.
    RecordReader(QIODevice& device, const QString& fileName);
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // True when nothing but spaces is left to read.
    bool atEnd();
    // The next field; its text is cut to its first keepAtMost characters, and only
    // those are held while the rest is read past.
    // Throws RuntimeError: ReadPastEnd when no character is left, DeviceError on a failed read.
    RecordField readField(qsizetype keepAtMost = keepAll);
    // The first line (from 1) where characters other than spaces stood between a
    // closing quote and the next comma or line end (they are skipped), among the
    // fields read so far; nothing when there was none.
    std::optional<qint64> firstLineWithSkippedText() const { return m_firstLineWithSkippedText; }
    // Every byte taken from the file so far, as a hash; once at its end, the file's.
    const ContentHash& bytesRead() const { return m_bytesRead; }
    // The file's stamp, taken from the file read as its end was: nothing before that,
    // or when reading from a device.
    const std::optional<FileStamp>& stampAtEnd() const { return m_stampAtEnd; }
    // True when the file is read as UTF-8, as settled once the first byte outside ASCII
    // is read.
    bool readsUtf8() const { return m_encoding.settledOnUtf8(); }
    // True when bytes read after that settling are not UTF-8, so the file is not: they
    // are read as TextEncoding::decodeMixed() reads them, the fields before as UTF-8.
    bool foundNonUtf8() const { return m_encoding.isBroken(); }

private:
    qint64 readSome(char* data, qint64 size);
    // True when a byte is left in the buffer, reading the next chunk if need be.
    bool fill();
    bool refill();
    void skipByteOrderMark();
    void settleEncoding();
    // The field's text from its kept bytes, cut to its first keepAtMost characters.
    QString decode(const char* bytes, qsizetype size, qsizetype keepAtMost) const;
    void leaveChunk();
    int peek();
    void skipSpaces();
    // The text up to the next double quote, which is consumed, or to the end.
    QString takeQuotedText(qsizetype keepAtMost);
    qsizetype lengthToSeparator() const;
    QByteArray takeUntilSeparator(qsizetype keptBytes);
    void skipToSeparator();
    void noteSkippedText(qsizetype length);
    void consumeSeparator();

    std::unique_ptr<RegularFile> m_file;
    QIODevice* m_device = nullptr;
    QString m_fileName;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atStart = true;
    bool m_atEnd = false;
    // Line ends in the chunks already left behind, while they are still needed, and
    // whether the last of their bytes was a CR (an LF after it ends no second line).
    qint64 m_lineEndsBefore = 0;
    bool m_afterCr = false;
    std::optional<qint64> m_firstLineWithSkippedText;
    ContentHash m_bytesRead;
    std::optional<FileStamp> m_stampAtEnd;
    TextEncoding m_encoding;
};
