// SPDX-License-Identifier: MIT
#include "TextTips.h"

#include "FileSave.h"
#include "RecordReader.h"
#include "RegularFile.h"
#include "RuntimeError.h"
#include "TextEncoding.h"
#include "TipText.h"

#include <QBuffer>
#include <algorithm>

namespace {

// The line that separates two entries of a fortune file.
const QString fortuneSeparator = QStringLiteral("%");

// Each line of the text, without its line break, whichever it is (CR LF, CR or LF).
// Views of the text: a file of a million lines is not copied line by line to be read.
std::vector<QStringView> linesOf(QStringView text)
{
    std::vector<QStringView> lines;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView line = text.mid(start, end - start);
        for (qsizetype cr = line.indexOf(u'\r'); cr >= 0; cr = line.indexOf(u'\r')) {
            // CR LF ends the line once.
            if (cr == line.size() - 1 && end < text.size()) {
                line = line.left(cr);
                break;
            }
            lines.push_back(line.left(cr));
            line = line.mid(cr + 1);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

TextTips::Read TextTips::read(const QByteArray& file)
{
    QStringList tips;
    if (isTipFile(file, tips))
        return {tips, Form::TipFile};
    tips.clear();
    const QString text = TextEncoding::decode(file);
    const std::vector<QStringView> lines = linesOf(text);
    if (std::any_of(lines.begin(), lines.end(),
                    [](QStringView line) { return line.trimmed() == fortuneSeparator; }))
        return {fortunes(lines), Form::Fortune};
    tips.reserve(qsizetype(lines.size()));
    for (const QStringView line : lines) {
        if (const QStringView tip = line.trimmed(); !tip.isEmpty())
            tips << tip.toString();
    }
    return {tips, Form::Lines};
}

TextTips::Read TextTips::readFile(const QString& path)
{
    return read(RegularFile(path).readAll());
}

void TextTips::writeFile(const QString& path, const QStringList& tips, Form form)
{
    const QByteArray bytes = write(tips, form);
    FileSave save(path);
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
    const auto endEntry = [&] {
        if (!entry.isEmpty())
            tips << entry;
        entry.clear();
    };
    for (const QStringView line : lines) {
        const QStringView words = line.trimmed();
        if (words == fortuneSeparator) {
            endEntry();
        } else if (!words.isEmpty()) {
            if (!entry.isEmpty())
                entry += u' ';
            entry += words;
        }
    }
    endEntry();
    return tips;
}

QByteArray TextTips::write(const QStringList& tips, Form form)
{
    QString text;
    for (const QString& tip : tips) {
        if (form == Form::Fortune) {
            // Each entry ended by its line of "%", as the fortune files have it: a
            // single tip of several lines is then one entry, not lines.
            text += TipText::forEditing(tip) + u'\n' + fortuneSeparator + u'\n';
        } else {
            text += TipText::onOneLine(tip) + u'\n';
        }
    }
    return text.toUtf8();
}

bool TextTips::anyLineBreak(const QStringList& tips)
{
    for (const QString& tip : tips) {
        if (tip.contains(u'\n') || tip.contains(u'\r'))
            return true;
    }
    return false;
}
