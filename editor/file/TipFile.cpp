// SPDX-License-Identifier: MIT
#include "TipFile.h"

#include "DataFileNames.h"
#include "FolderLock.h"
#include "RecoveryFolder.h"
#include "RuntimeError.h"
#include "SaveMessages.h"
#include "TipList.h"
#include "TipListRoom.h"
#include "TipText.h"

#include <exception>
#include <new>
#include <utility>

TipFile::TipFile(const FolderPath& programFolder)
    : m_folder(programFolder)
{}

TipFile::Loaded TipFile::load(TipList& list)
{
    // Not read: missing, as far as the editor knows. A file that could not be read
    // whole is a load problem, which every save asks about first.
    m_known = FileFingerprint();
    m_protectionAccepted = false;
    m_readUnstorable = false;
    m_loadProblem.reset();
    Loaded loaded;
    std::exception_ptr notTheFiles;
    try {
        readFile(loaded);
    } catch (const RuntimeError& error) {
        if (error.kind() != RuntimeError::Kind::FileNotFound)
            loaded.problem = error.message();
    } catch (...) {
        loaded.problem = SaveMessages::noMemory();
        notTheFiles = std::current_exception();
    }
    m_loadProblem = loaded.problem;
    list.start(loaded.tips);
    if (notTheFiles)
        std::rethrow_exception(notTheFiles);
    loaded.recovered = RecoveryFolder(m_folder.path()).noticeAtStart(&loaded.keptFiles);
    return loaded;
}

void TipFile::readFile(Loaded& loaded)
{
    RecordReader reader = m_folder.reader(DataFileNames::tips);
    read(reader, loaded.tips);
    // The list box lays its rows out where a lack of memory is a crash, not an error:
    // a list it has no room for is reported here instead.
    if (!TipListRoom::holds(loaded.tips.size()))
        throw std::bad_alloc();
    // The bytes the list came from: a second reading of the file could already find
    // another editor's save there.
    m_known = FileFingerprint::of(reader);
    if (reader.readsUtf8()) {
        const QString unstorable = TipText::unstorable(loaded.tips);
        loaded.encoding = SaveMessages::storedInWindows1250(unstorable);
        m_readUnstorable = !unstorable.isEmpty();
    }
    // The format cannot hold text after a closing quote: a save would drop it.
    if (reader.foundNonUtf8())
        loaded.problem = SaveMessages::partlyUtf8();
    else if (const std::optional<qint64> line = reader.firstLineWithSkippedText())
        loaded.problem = SaveMessages::textAfterClosingQuote(*line);
}

void TipFile::read(RecordReader& reader, QStringList& tips)
{
    while (!reader.atEnd()) {
        RecordField field = reader.readField();
        // Only a bare field can hold a straight quote; a quoted one ends at it.
        tips << (field.isQuoted() ? std::move(field).text()
                                  : TipText::withTypographicQuotes(field.text()));
    }
}

QString TipFile::charactersLost(const QStringList& tips) const
{
    return m_readUnstorable ? TipText::unstorable(tips) : QString();
}

SavePolicy::FileNow TipFile::fileNow() const
{
    if (!m_folder.has(DataFileNames::tips))
        return SavePolicy::FileNow::Missing;
    return m_folder.stillHolds(DataFileNames::tips, m_known) ? SavePolicy::FileNow::AsKnown
                                                             : SavePolicy::FileNow::Changed;
}

SavePolicy::Verdict TipFile::saveIfAllowed(const QStringList& tips, SavePolicy::Road road)
{
    // Another editor of ours cannot save between the look at the file and its
    // replacement.
    const FolderLock lock = m_folder.lock();
    RegularFile::WriteGuard guard = m_folder.writeGuard(DataFileNames::tips);
    // The user's answer holds for the file the list wrote, not for one written since.
    const SavePolicy::FileNow now = fileNow();
    if (guard == RegularFile::WriteGuard::Protected && m_protectionAccepted &&
        now == SavePolicy::FileNow::AsKnown)
        guard = RegularFile::WriteGuard::None;
    const SavePolicy::Verdict verdict =
        SavePolicy::decide(road, now, !m_loadProblem, guard, !charactersLost(tips).isEmpty());
    if (verdict.answer == SavePolicy::Answer::Replace)
        write(tips, guard);
    return verdict;
}

void TipFile::replace(const QStringList& tips)
{
    const FolderLock lock = m_folder.lock();
    write(tips, m_folder.writeGuard(DataFileNames::tips));
}

std::optional<QString> TipFile::saveUnattended(const QStringList& tips)
{
    QString cause;
    try {
        const SavePolicy::Verdict verdict = saveIfAllowed(tips, SavePolicy::Road::Unattended);
        if (verdict.answer == SavePolicy::Answer::Replace)
            return std::nullopt;
        cause = SaveMessages::cause(verdict.reason);
    } catch (const RuntimeError& error) {
        cause = SaveMessages::cause(error.message());
    }
    // Nobody can choose between the file and the list: both are kept.
    return keepBeside(tips, cause);
}

QString TipFile::keepBeside(const QStringList& tips, const QString& cause)
{
    try {
        const QString keptIn = RecoveryFolder(m_folder.path())
                                   .keep(DataFileNames::tips, [&tips](RecordWriter& writer) {
                                       writeTips(writer, tips);
                                   });
        return SaveMessages::leftUnsaved(cause, keptIn);
    } catch (const RuntimeError& error) {
        return SaveMessages::leftUnsaved(cause, std::nullopt, error.message());
    } catch (const std::bad_alloc&) {
        return SaveMessages::leftUnsaved(cause, std::nullopt, SaveMessages::noMemory());
    }
}

void TipFile::writeTips(RecordWriter& writer, const QStringList& tips)
{
    for (const QString& tip : tips)
        writer.writeText(tip);
}

void TipFile::write(const QStringList& tips, RegularFile::WriteGuard guard)
{
    // Another user's link is replaced by a file of the user's own, never written through.
    RecordWriter writer =
        m_folder.writer(DataFileNames::tips, guard == RegularFile::WriteGuard::ForeignLink
                                                 ? FileSave::Creation::ReplaceName
                                                 : FileSave::Creation::ReplaceOrCreate);
    writeTips(writer, tips);
    writer.close();
    m_known = FileFingerprint::of(writer);
    m_loadProblem.reset();
    m_readUnstorable = false;
    // The replacement keeps the file's mode, so its protection: asking at every save
    // after the user said to replace it would only nag.
    if (guard == RegularFile::WriteGuard::Protected)
        m_protectionAccepted = true;
}
