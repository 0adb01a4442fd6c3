#pragma once

#include "RecordField.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QFile;
class QIODevice;

// Reads the fields of a record file: a quoted field runs to the next double quote,
// a bare one to the next comma or line end (CR LF, lone CR or lone LF) with trailing
// spaces dropped. Reads the device in chunks, only as far as the fields asked for.
class RecordReader {
public:
    // Opens the file by name, relative to the current directory.
    // Throws RuntimeError: FileNotFound, AccessDenied or DeviceError.
    explicit RecordReader(const QString& fileName);
    // Reads from an open device owned by the caller; fileName is used in messages only.
    RecordReader(QIODevice& device, const QString& fileName);
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // True when no character is left to read.
    bool atEnd();
    // Throws RuntimeError: ReadPastEnd when no character is left, DeviceError on a failed read.
    RecordField readField();

private:
    bool fill();
    int peek();
    void skipSpaces();
    // The text up to the next double quote, which is consumed, or to the end.
    QString takeQuotedText();
    qsizetype lengthToSeparator() const;
    QByteArray takeUntilSeparator();
    void skipToSeparator();
    void consumeSeparator();

    std::unique_ptr<QFile> m_file;
    QIODevice* m_device;
    QString m_fileName;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
};
