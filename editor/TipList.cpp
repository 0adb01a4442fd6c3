// SPDX-License-Identifier: MIT
#include "TipList.h"

#include "Cp1250.h"
#include "DataFileNames.h"
#include "ProgramFolder.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "RuntimeError.h"

#include <utility>

const QString TipList::defaultTip = QStringLiteral("Oto pierwsza zevodu");

TipList::TipList()
    : m_selection(&m_model)
{}

std::optional<QString> TipList::start(const FolderPath& programFolder)
{
    m_programFolder = ProgramFolder(programFolder);
    std::optional<QString> problem;
    // Not read: missing, as far as this list knows. A file that could not be read whole
    // is a load problem, which every save asks about first.
    m_knownFile = FileFingerprint();
    try {
        RecordReader reader = m_programFolder.reader(DataFileNames::tips);
        load(reader);
        // The bytes this list came from: a second reading of the file could already
        // find another editor's save there.
        m_knownFile = FileFingerprint::of(reader);
        // The format cannot hold text after a closing quote: a save would drop it.
        if (const std::optional<qint64> line = reader.firstLineWithSkippedText())
            problem = QStringLiteral("Wiersz %1 pliku „%2” ma po cudzysłowie zamykającym "
                                     "tekst, którego edytor nie zachowa.")
                          .arg(*line)
                          .arg(DataFileNames::tips);
    } catch (const RuntimeError& error) {
        if (error.kind() != RuntimeError::Kind::FileNotFound)
            problem = error.message();
    }
    if (count() == 0)
        m_model.setStringList({defaultTip});
    select(0);
    m_loadProblem = problem;
    return problem;
}

void TipList::load(RecordReader& reader)
{
    // Collected first so that a long file fills the model in one step.
    QStringList tips = m_model.stringList();
    try {
        while (!reader.atEnd()) {
            RecordField field = reader.readField();
            // Only a bare field can hold a straight quote; a quoted one ends at it.
            tips << (field.isQuoted() ? std::move(field).text()
                                      : withTypographicQuotes(field.text()));
        }
    } catch (...) {
        m_model.setStringList(tips);
        throw;
    }
    m_model.setStringList(tips);
}

QString TipList::text(int row) const
{
    return m_model.index(row).data().toString();
}

int TipList::selected() const
{
    const QModelIndexList rows = m_selection.selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TipList::select(int row)
{
    m_selection.setCurrentIndex(m_model.index(row), QItemSelectionModel::ClearAndSelect);
}

void TipList::insert(int row, const QString& text)
{
    m_model.insertRows(row, 1);
    m_model.setData(m_model.index(row), text);
}

void TipList::remove(int row)
{
    const bool wasSelected = row == selected();
    m_model.removeRows(row, 1);
    // The model moves the current row to a neighbour; after a removal none is selected.
    if (wasSelected)
        m_selection.clear();
}

void TipList::setText(int row, const QString& text)
{
    m_model.setData(m_model.index(row), text);
}

void TipList::setTexts(const QStringList& texts)
{
    m_model.setStringList(texts);
}

void TipList::move(int from, int to)
{
    // moveRows takes the row to go before: one further when moving down.
    m_model.moveRows(QModelIndex(), from, 1, QModelIndex(), to > from ? to + 1 : to);
}

bool TipList::fileChangedSinceKnown() const
{
    return !m_programFolder.stillHolds(DataFileNames::tips, m_knownFile);
}

void TipList::save()
{
    // The folder made current at start may have failed, or no longer be current:
    // a save goes to the program folder or nowhere.
    RecordWriter writer = m_programFolder.writer(DataFileNames::tips);
    save(writer);
    writer.close();
    m_knownFile = FileFingerprint::of(writer);
    m_loadProblem.reset();
}

std::optional<QString> TipList::saveWithoutAsking()
{
    const QString untouched =
        QStringLiteral("Plik „%1” pozostał bez zmian.").arg(DataFileNames::tips);
    try {
        if (m_loadProblem)
            return QStringLiteral(
                       "Nie zapisano porad: plik „%1” nie został wczytany w całości przy "
                       "starcie. %2")
                .arg(DataFileNames::tips, untouched);
        if (fileChangedSinceKnown())
            return QStringLiteral(
                       "Nie zapisano porad: plik „%1” zmienił się od chwili wczytania. %2")
                .arg(DataFileNames::tips, untouched);
        save();
        return std::nullopt;
    } catch (const RuntimeError& error) {
        return QStringLiteral("Nie zapisano porad. %1 %2").arg(error.message(), untouched);
    }
}

void TipList::save(RecordWriter& writer)
{
    const QStringList tips = m_model.stringList();
    for (const QString& tip : tips)
        writer.writeText(tip);
}

QString TipList::storedForm(const QString& typed)
{
    return Cp1250::storedForm(withTypographicQuotes(onOneLine(typed)));
}

QString TipList::onOneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    return text;
}

QString TipList::withTypographicQuotes(const QString& text)
{
    if (!text.contains(u'"'))
        return text;
    QString result = text;
    bool opening = true;
    for (QChar& c : result) {
        if (c == u'"') {
            c = opening ? u'„' : u'”';
            opening = !opening;
        }
    }
    return result;
}
