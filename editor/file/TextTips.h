// SPDX-License-Identifier: MIT
#pragma once

#include "TextEncoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

// Tips from a text file and to one. A file is read in its own encoding (UTF-8,
// Windows-1250 or ISO-8859-2, as TextEncoding tells them apart) and in its own form: a tip file
// like "zevodu.dat" (quoted records), a fortune file (entries between lines holding only "%"), or
// plain text with one tip a line. Tips are written as UTF-8 text, or as Windows-1250 text with
// CR LF, as the tip file is.
class TextTips {
public:
    enum class Form {
        TipFile,
        // Entries between lines holding only "%" (spaces around it aside), each entry's
        // lines the tip's lines, as the tip file keeps them (CR LF), the empty ones within
        // it too.
        Fortune,
        // Every line that is not empty a tip.
        Lines,
    };

    struct Read {
        QStringList tips;
        Form form;
        // The encoding the file was read in, and whether that was a guess (see
        // TextEncoding::decodeForeign).
        TextEncoding::Encoding encoding = TextEncoding::Encoding::Windows1250;
        bool encodingGuessed = false;
        // Some lines were read as UTF-8 and some were not (see
        // TextEncoding::decodeLines).
        bool partlyUtf8 = false;
    };

    // The tips of a file's bytes: a tip file's as they stand, the lines of the others
    // without the spaces around them. Throws RuntimeError (InvalidValue) for bytes
    // that are not text, such as a fortune file's index.
    static Read read(const QByteArray& file, const QString& fileName = QString());
    // The same of the file by that name; only a regular file is read. Throws
    // RuntimeError, and std::bad_alloc for a file too large to hold.
    static Read readFile(const QString& path);
    // The tips as a text file of that form (Fortune or Lines). In UTF-8 each line is
    // ended by LF, with a byte order mark only where the text would not read back
    // without one; in Windows-1250 by CR LF, the characters the code page lacks as "?".
    // One tip a line cannot hold a line break: it becomes a space.
    static QByteArray write(const QStringList& tips, Form form,
                            TextEncoding::Encoding encoding = TextEncoding::Encoding::Utf8);
    // The same into the file by that name, all or nothing (see FileSave). Throws
    // RuntimeError.
    static void writeFile(const QString& path, const QStringList& tips, Form form,
                          TextEncoding::Encoding encoding = TextEncoding::Encoding::Utf8);
    // True when a tip holds a line break, which one tip a line does not keep.
    static bool anyLineBreak(const QStringList& tips);

private:
    // The file read as read() reads it, where it is UTF-8 throughout and no fortune file.
    static std::optional<Read> readUtf8(const QByteArray& file);
    static bool isTipFile(const QByteArray& file, QStringList& tips);
    // The entries of a fortune file's lines, each without the spaces around it.
    static QStringList fortunes(const std::vector<QStringView>& lines);
};
