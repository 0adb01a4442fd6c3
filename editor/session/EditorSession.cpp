// SPDX-License-Identifier: MIT
#include "EditorSession.h"

#include "RecordReader.h"
#include "RepeatedTips.h"
#include "RuntimeError.h"
#include "SaveMessages.h"
#include "SessionMessages.h"
#include "TipText.h"

#include <QFileInfo>
#include <new>

EditorSession::EditorSession(const FolderPath& programFolder)
    : m_file(programFolder)
{}

EditorSession::Start EditorSession::start()
{
    const TipFile::Loaded loaded = m_file.load(m_tips);
    Start start;
    QString offer;
    // The newest list is the one the user was last working on.
    if (!loaded.keptFiles.isEmpty()) {
        start.keptList = loaded.keptFiles.last();
        offer = SaveMessages::importKeptList(QFileInfo(*start.keptList).fileName(),
                                             loaded.keptFiles.size());
    }
    start.notice = SaveMessages::atStart(loaded.problem, loaded.encoding, loaded.recovered, offer);
    return start;
}

EditorSession::Import EditorSession::readImport(const QString& path)
{
    return readWith(path, [](const QString& file, Import& import) {
        TextTips::Read read = TextTips::readFile(file);
        import.tips = std::move(read.tips);
        import.encodingNotice = SessionMessages::encoding(read);
    });
}

EditorSession::Import EditorSession::readKeptList(const QString& path)
{
    // Written by this editor as it writes the tip file: read as the tip file is, never
    // with the guesses a foreign text file needs, which could take its Windows-1250
    // for another code page.
    return readWith(path, [](const QString& file, Import& import) {
        RecordReader reader(file);
        TipFile::read(reader, import.tips);
    });
}

template <class Reading>
EditorSession::Import EditorSession::readWith(const QString& path, Reading reading)
{
    Import import;
    import.name = QFileInfo(path).fileName();
    try {
        reading(path, import);
    } catch (const RuntimeError& error) {
        import.message = SessionMessages::failedImport(error.message());
        return import;
    } catch (const std::bad_alloc&) {
        // A file too large to hold leaves the list as it was.
        import.tips.clear();
        import.message = SessionMessages::failedImport(SaveMessages::noMemory());
        return import;
    }
    if (import.tips.isEmpty()) {
        import.kind = Import::Kind::Empty;
        import.message = SessionMessages::noTips(import.name);
        return import;
    }
    // Tips brought in by the million are mostly plain: one look at each settles both
    // questions.
    import.stored = TipText::storedAsTheyStand(import.tips);
    const QString unstorable = import.stored ? QString() : TipText::unstorable(import.tips);
    if (unstorable.isEmpty()) {
        import.kind = Import::Kind::Ready;
        return import;
    }
    import.kind = Import::Kind::Ask;
    import.message = SessionMessages::unstorableQuestion(
        import.name, unstorable, TipText::holdingUnstorable(import.tips), import.tips.size());
    return import;
}

QString EditorSession::importDeclined(const Import& import)
{
    return SessionMessages::declined(import.name);
}

EditorSession::Repeated EditorSession::repeated(const Import& import,
                                                const QStringList& stored) const
{
    const RepeatedTips repeated(m_tips.texts(), stored);
    if (repeated.count() == 0)
        return {};
    return {repeated.count(),
            SessionMessages::repeatedQuestion(import.name, repeated.count(), stored.size()),
            repeated.others(), SessionMessages::allRepeated(import.name)};
}

QStringList EditorSession::imported(const Import& import, int row, qsizetype count,
                                    qsizetype skipped) const
{
    return {SessionMessages::imported(count, import.name, row),
            skipped > 0 ? SessionMessages::skippedRepeated(skipped) : QString(),
            import.encodingNotice, viewerLimitNotice()};
}

std::optional<QString> EditorSession::exportRefusal(const QString& path) const
{
    if (const std::optional<QString> refusal = m_file.folder().refusesExportTo(path))
        return SessionMessages::exportRefused(*refusal);
    return std::nullopt;
}

bool EditorSession::exportLosesLineBreaks(TextTips::Form form) const
{
    return form == TextTips::Form::Lines && TextTips::anyLineBreak(m_tips.texts());
}

EditorSession::Done EditorSession::exportTo(const QString& path, TextTips::Form form,
                                            TextEncoding::Encoding encoding) const
{
    try {
        TextTips::writeFile(path, m_tips.texts(), form, encoding);
    } catch (const RuntimeError& error) {
        return {false, SessionMessages::failedExport(error.message())};
    }
    return {true, SessionMessages::exported(QFileInfo(path).fileName())};
}

EditorSession::Save EditorSession::save()
{
    try {
        const SavePolicy::Verdict verdict =
            m_file.saveIfAllowed(m_tips.texts(), SavePolicy::Road::Attended);
        if (verdict.answer == SavePolicy::Answer::Replace)
            return {Save::Verdict::Saved, SaveMessages::saved()};
        return {Save::Verdict::Ask,
                SaveMessages::replaceQuestion(verdict.reason, m_file.loadProblem(),
                                              verdict.changedSince)};
    } catch (const RuntimeError& error) {
        return {Save::Verdict::Failed, SaveMessages::failedSave(error.message())};
    }
}

EditorSession::Save EditorSession::replace()
{
    try {
        m_file.replace(m_tips.texts());
        return {Save::Verdict::Saved, SaveMessages::saved()};
    } catch (const RuntimeError& error) {
        return {Save::Verdict::Failed, SaveMessages::failedSave(error.message())};
    }
}

std::optional<QString> EditorSession::saveUnattended()
{
    return m_file.saveUnattended(m_tips.texts());
}

QString EditorSession::keepAfterError()
{
    // A start cut short by the error read only part of the file, which is why it stays.
    return m_file.keepBeside(
        m_tips.texts(), m_file.loadProblem() ? SaveMessages::cause(SavePolicy::Reason::NotReadWhole)
                                             : SaveMessages::endedOnError());
}

QString EditorSession::viewerLimitNotice() const
{
    return SessionMessages::beyondViewer(m_tips.count());
}
