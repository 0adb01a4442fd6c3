// SPDX-License-Identifier: MIT
#include "EditorSession.h"

#include "RecordReader.h"
#include "RepeatedTips.h"
#include "RuntimeError.h"
#include "SaveMessages.h"
#include "SessionMessages.h"
#include "TipFile.h"
#include "TipList.h"
#include "TipListRoom.h"
#include "TipText.h"

#include <QFileInfo>
#include <new>

namespace {

// The sentences that are not empty, in order.
QStringList said(QStringList sentences)
{
    sentences.removeAll(QString());
    return sentences;
}

} // namespace

EditorSession::EditorSession(const FolderPath& programFolder)
    : m_tips(std::make_unique<TipList>())
    , m_file(std::make_unique<TipFile>(programFolder))
    , m_shown(*m_tips)
    , m_edits(*m_tips)
{
    m_noteLengths = QObject::connect(&m_edits.stack(), &QUndoStack::indexChanged,
                                     [this](int index) { noteLength(index); });
    noteLength(0);
}

EditorSession::~EditorSession()
{
    // The stack empties itself as it goes, after the lengths.
    QObject::disconnect(m_noteLengths);
}

void EditorSession::leaveListToTheExit()
{
    if (m_end.hasEnded())
        m_tips->model().leaveTextsToTheExit();
}

EditorSession::Start EditorSession::start()
{
    const TipFile::Loaded loaded = m_file->load(*m_tips);
    noteLength(m_edits.stack().index());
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

std::optional<QString> EditorSession::storableText(const AskText& ask, const Confirm& accept) const
{
    std::optional<QString> text = ask(QString());
    while (text) {
        const QString unstorable = TipText::unstorable(*text);
        if (unstorable.isEmpty() || accept(unstorable))
            break;
        text = ask(*text);
    }
    return text;
}

EditorSession::Change EditorSession::add(const QString& typed)
{
    if (!hasRoomFor(1))
        return {{}, SaveMessages::noMemory()};
    m_edits.add(typed);
    return {{}, std::nullopt, m_tips->count() - 1};
}

EditorSession::Change EditorSession::undo()
{
    return stepThroughChanges(-1);
}

EditorSession::Change EditorSession::redo()
{
    return stepThroughChanges(+1);
}

EditorSession::Change EditorSession::stepThroughChanges(int step)
{
    QUndoStack& stack = m_edits.stack();
    const int index = stack.index() + step;
    if (index < 0 || index > stack.count())
        return {};
    if (!hasRoomFor(m_lengthAt[std::size_t(index)] - m_tips->count()))
        return {{}, SaveMessages::noMemory()};
    return {{}, std::nullopt, step < 0 ? m_edits.undo() : m_edits.redo()};
}

EditorSession::Import EditorSession::readImport(const QString& path) const
{
    return readWith(path, [](const QString& file, Import& import) {
        TextTips::Read read = TextTips::readFile(file);
        import.tips = std::move(read.tips);
        import.encodingNotice = SessionMessages::encoding(read);
    });
}

EditorSession::Import EditorSession::readKeptList(const QString& path) const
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

QString EditorSession::importDeclined(const Import& import) const
{
    return SessionMessages::declined(import.name);
}

EditorSession::Repeated EditorSession::repeated(const Import& import,
                                                const QStringList& stored) const
{
    const RepeatedTips repeated(m_tips->texts(), stored);
    if (repeated.count() == 0)
        return {};
    return {repeated.count(),
            SessionMessages::repeatedQuestion(import.name, repeated.count(), stored.size()),
            repeated.others(), SessionMessages::allRepeated(import.name)};
}

EditorSession::Change EditorSession::bringIn(const Import& import, const QStringList& stored,
                                             qsizetype skipped)
{
    if (!hasRoomFor(stored.size()))
        return {{}, SessionMessages::failedImport(SaveMessages::noMemory())};
    const int row = m_tips->rowAfterSelected();
    m_edits.insertStored(row, stored);
    // The last one selected, so that the next import comes after this one whole.
    m_tips->select(row + int(stored.size()) - 1);
    return {said(imported(import, row, stored.size(), skipped)), std::nullopt, row};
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
    if (const std::optional<QString> refusal = m_file->folder().refusesExportTo(path))
        return SessionMessages::exportRefused(*refusal);
    return std::nullopt;
}

bool EditorSession::exportLosesLineBreaks(TextTips::Form form) const
{
    return form == TextTips::Form::Lines && TextTips::anyLineBreak(m_tips->texts());
}

EditorSession::Done EditorSession::exportTo(const QString& path, TextTips::Form form,
                                            TextEncoding::Encoding encoding) const
{
    try {
        TextTips::writeFile(path, m_tips->texts(), form, encoding);
    } catch (const RuntimeError& error) {
        return {false, SessionMessages::failedExport(error.message())};
    }
    return {true, SessionMessages::exported(QFileInfo(path).fileName())};
}

EditorSession::Saved EditorSession::save(const Choose& beforeReplacing, const Choose& afterFailure)
{
    // The problem of a step of the save that failed; the file is then as it was.
    const auto failing = [](const auto& step) -> std::optional<QString> {
        try {
            step();
        } catch (const RuntimeError& error) {
            return SaveMessages::failedSave(error.message());
        }
        return std::nullopt;
    };
    SavePolicy::Verdict verdict{};
    std::optional<QString> problem = failing(
        [&] { verdict = m_file->saveIfAllowed(m_tips->texts(), SavePolicy::Road::Attended); });
    if (!problem && verdict.answer != SavePolicy::Answer::Replace) {
        const QuitChoice choice = beforeReplacing(SaveMessages::replaceQuestion(
            verdict.reason, m_file->loadProblem(), verdict.changedSince,
            m_file->charactersLost(m_tips->texts())));
        if (choice != QuitChoice::Save)
            return {choice, QString()};
        problem = failing([&] { m_file->replace(m_tips->texts()); });
    }
    if (problem)
        return {afterFailure(*problem), QString()};
    return {QuitChoice::Save, SaveMessages::saved()};
}

EditorSession::Unattended EditorSession::saveUnattended()
{
    if (!m_end.endUnattended())
        return {};
    Unattended unattended;
    unattended.notSaved = m_file->saveUnattended(m_tips->texts());
    if (!unattended.notSaved) {
        m_end.unattendedSaveDone();
        unattended.saved = true;
    }
    return unattended;
}

QString EditorSession::keepAfterError()
{
    if (!m_end.endOnError())
        return QString();
    // A start cut short by the error read only part of the file, which is why it stays.
    return m_file->keepBeside(m_tips->texts(),
                              m_file->loadProblem()
                                  ? SaveMessages::cause(SavePolicy::Reason::NotReadWhole)
                                  : SaveMessages::endedOnError());
}

QString EditorSession::viewerLimitNotice() const
{
    return SessionMessages::beyondViewer(m_tips->count());
}

bool EditorSession::hasRoomFor(qsizetype more) const
{
    return more <= 0 || TipListRoom::holdsMore(m_tips->count(), more);
}

void EditorSession::noteLength(int index)
{
    // Written whenever the stack reaches the index, so the length next to it is the
    // one an undo or a redo puts back; one left past a change made anew is never read.
    const auto at = std::size_t(index);
    if (at >= m_lengthAt.size())
        m_lengthAt.resize(at + 1);
    m_lengthAt[at] = m_tips->count();
}
