// SPDX-License-Identifier: MIT
#include "TextTips.h"

#include "Cp1250.h"
#include "DataMessages.h"
#include "FileSave.h"
#include "RecordReader.h"
#include "RecoveryFolder.h"
#include "RegularFile.h"
#include "RuntimeError.h"
#include "TextEncoding.h"
#include "TipText.h"

#include <QBuffer>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The line that separates two entries of a fortune file.
const QString fortuneSeparator = QStringLiteral("%");
// A line break within a tip, as the tip file keeps it.
const QString tipLineBreak = QStringLiteral("\r\n");

// The line without the spaces around it; most lines have none, and are left as they are
// without a call.
QStringView trimmed(QStringView line)
{
    if (line.isEmpty() || line.front().isSpace() || line.back().isSpace())
        return line.trimmed();
    return line;
}

// Where the first line feed from that place is, or the text's size where there is
// none. Each unit's bytes are searched as bytes, which the C library does many at a
// time: a line feed holds the byte 0A, and so do a few other characters, which are
// passed over.
qsizetype lineFeedFrom(QStringView text, qsizetype from)
{
    const auto* bytes = reinterpret_cast<const char*>(text.data());
    const qsizetype size = text.size() * qsizetype(sizeof(char16_t));
    for (qsizetype at = from * qsizetype(sizeof(char16_t)); at < size; ++at) {
        const void* found = std::memchr(bytes + at, '\n', size_t(size - at));
        if (!found)
            break;
        at = static_cast<const char*>(found) - bytes;
        if (const qsizetype unit = at / qsizetype(sizeof(char16_t)); text[unit] == u'\n')
            return unit;
    }
    return text.size();
}

// Each line of the text without its line break, whichever it is (CR LF, CR or LF), and
// without the spaces around it. Views of the text: a file of a million lines is not
// copied line by line to be read.
std::vector<QStringView> trimmedLinesOf(QStringView text)
{
    std::vector<QStringView> lines;
    // Most files end their lines with LF alone: their lines need no second look.
    const bool anyCr = text.contains(QChar(u'\r'));
    for (qsizetype start = 0; start <= text.size();) {
        const qsizetype end = lineFeedFrom(text, start);
        QStringView line = text.mid(start, end - start);
        for (qsizetype cr = anyCr ? line.indexOf(QChar(u'\r')) : -1; cr >= 0;
             cr = line.indexOf(QChar(u'\r'))) {
            // CR LF ends the line once.
            if (cr == line.size() - 1 && end < text.size()) {
                line = line.left(cr);
                break;
            }
            lines.push_back(trimmed(line.left(cr)));
            line = line.mid(cr + 1);
        }
        lines.push_back(trimmed(line));
        start = end + 1;
    }
    return lines;
}

// True when a CR in the bytes ends a line on its own, not as the start of CR LF.
bool anyLoneCr(QByteArrayView bytes)
{
    const char* const end = bytes.data() + bytes.size();
    for (const char* at = bytes.data();; ++at) {
        at = static_cast<const char*>(std::memchr(at, '\r', size_t(end - at)));
        if (!at)
            return false;
        if (at + 1 == end || at[1] != '\n')
            return true;
    }
}

} // namespace

TextTips::Read TextTips::read(const QByteArray& file, const QString& fileName)
{
    if (!TextEncoding::isText(file))
        throw RuntimeError(RuntimeError::Kind::InvalidValue, DataMessages::notText(fileName));
    if (std::optional<Read> read = readUtf8(file))
        return *read;
    const TextEncoding::FileText text = TextEncoding::decodeForeign(file);
    // Lines in both encodings, or ISO-8859-2 that the record reader does not know:
    // the records are read from the text, as UTF-8 throughout.
    const bool readAsText = text.partlyUtf8 || text.encoding == TextEncoding::Encoding::Iso8859_2;
    const QByteArray records = readAsText ? TextEncoding::byteOrderMark + text.text.toUtf8() : file;
    QStringList tips;
    if (isTipFile(records, tips))
        return {tips, Form::TipFile, text.encoding, text.guessed, text.partlyUtf8};
    tips.clear();
    const std::vector<QStringView> lines = trimmedLinesOf(text.text);
    if (std::find(lines.begin(), lines.end(), QStringView(fortuneSeparator)) != lines.end())
        return {fortunes(lines), Form::Fortune, text.encoding, text.guessed, text.partlyUtf8};
    tips.reserve(qsizetype(lines.size()));
    for (const QStringView tip : lines) {
        if (!tip.isEmpty())
            tips << tip.toString();
    }
    return {tips, Form::Lines, text.encoding, text.guessed, text.partlyUtf8};
}

std::optional<TextTips::Read> TextTips::readUtf8(const QByteArray& file)
{
    // Most files brought in are UTF-8 throughout, with one tip a line: their lines are
    // cut as each piece of the text is decoded, and the text of the whole file is never
    // made. A fortune file's entries are joined from views of that text, as read() reads
    // any file.
    QStringList lines;
    const auto take = [&lines](QStringView line) {
        if (line == fortuneSeparator)
            return false;
        if (!line.isEmpty())
            lines << line.toString();
        return true;
    };
    // Most files end their lines with LF or CR LF: their lines are cut at each LF alone.
    const bool loneCr = anyLoneCr(file);
    // Each piece is looked at whole, which costs less than a look at each tip: where the
    // piece is its own stored form, so is every line of it.
    bool stored = true;
    const auto takeLines = [&take, &stored, loneCr](QStringView piece) {
        const bool pieceStored = TipText::storedAsItStands(piece);
        stored = stored && pieceStored;
        // Capitals saved in Windows-1250 among the lines: read() reads them line by line.
        // (A piece the file of tips stores as it stands holds none of their characters.)
        if (!pieceStored && TextEncoding::holdsCodePageCapitalsLine(piece))
            return false;
        if (loneCr) {
            const std::vector<QStringView> lines = trimmedLinesOf(piece);
            return std::all_of(lines.begin(), lines.end(), take);
        }
        for (qsizetype start = 0; start < piece.size();) {
            const qsizetype end = lineFeedFrom(piece, start);
            // The CR of CR LF goes with the spaces around the line.
            if (!take(trimmed(piece.mid(start, end - start))))
                return false;
            start = end + 1;
        }
        return true;
    };
    if (!TextEncoding::decodeUtf8InPieces(file, takeLines))
        return std::nullopt;
    if (QStringList tips; isTipFile(file, tips))
        return Read{tips, Form::TipFile, TextEncoding::Encoding::Utf8};
    Read read{lines, Form::Lines, TextEncoding::Encoding::Utf8};
    read.storedAsTheyStand = stored;
    return read;
}

TextTips::Read TextTips::readFile(const QString& path)
{
    return read(RegularFile(path).readAll(), QFileInfo(path).fileName());
}

void TextTips::writeFile(const QString& path, const QStringList& tips, Form form,
                         TextEncoding::Encoding encoding)
{
    const QByteArray bytes = write(tips, form, encoding);
    FileSave save(path, FileSave::Creation::ReplaceOrCreate, &RecoveryFolder::oldBytesKeeper());
    save.write(bytes.constData(), bytes.size());
    save.commit();
}

bool TextTips::isTipFile(const QByteArray& file, QStringList& tips)
{
    // A tip file holds quoted records only: a line that a quote does not open, or text
    // after a closing quote, makes it some other text.
    QByteArray bytes = file;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    RecordReader reader(device, QStringLiteral("import"));
    try {
        while (!reader.atEnd()) {
            const RecordField field = reader.readField();
            if (!field.isQuoted())
                return false;
            tips << field.text();
        }
    } catch (const RuntimeError&) {
        return false;
    }
    return !tips.isEmpty() && !reader.firstLineWithSkippedText() && !reader.foundNonUtf8();
}

QStringList TextTips::fortunes(const std::vector<QStringView>& lines)
{
    QStringList tips;
    QString entry;
    // Empty lines within an entry are its own; those before or after it are not.
    qsizetype emptyLines = 0;
    const auto endEntry = [&] {
        if (!entry.isEmpty())
            tips << entry;
        entry.clear();
        emptyLines = 0;
    };
    for (const QStringView line : lines) {
        if (line == fortuneSeparator) {
            endEntry();
        } else if (line.isEmpty()) {
            ++emptyLines;
        } else {
            if (!entry.isEmpty()) {
                for (qsizetype k = 0; k <= emptyLines; ++k)
                    entry += tipLineBreak;
            }
            emptyLines = 0;
            entry += line;
        }
    }
    endEntry();
    return tips;
}

QByteArray TextTips::write(const QStringList& tips, Form form, TextEncoding::Encoding encoding)
{
    // Windows-1250 is the code page of the tip file and of the system it comes from,
    // whose text files end their lines with CR LF.
    const bool windows1250 = encoding == TextEncoding::Encoding::Windows1250;
    const QString lineEnd = windows1250 ? tipLineBreak : QStringLiteral("\n");
    QString text;
    for (const QString& tip : tips) {
        if (form == Form::Fortune) {
            // Each entry ended by its line of "%", as the fortune files have it: a
            // single tip of several lines is then one entry, not lines.
            QString entry = TipText::forEditing(tip);
            if (windows1250)
                entry.replace(u'\n', lineEnd);
            text += entry + lineEnd + fortuneSeparator + lineEnd;
        } else {
            text += TipText::onOneLine(tip) + lineEnd;
        }
    }
    if (windows1250)
        return Cp1250::encode(text);
    // Without a Polish letter, text can hold characters that read back as
    // Windows-1250; a byte order mark says it is UTF-8.
    const QByteArray bytes = text.toUtf8();
    if (TextEncoding::decodeFile(bytes).text == text)
        return bytes;
    return TextEncoding::byteOrderMark + bytes;
}

bool TextTips::anyLineBreak(const QStringList& tips)
{
    for (const QString& tip : tips) {
        if (tip.contains(u'\n') || tip.contains(u'\r'))
            return true;
    }
    return false;
}
