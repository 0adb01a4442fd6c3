// SPDX-License-Identifier: MIT
#include "Tomvir.h"

#include "AboutText.h"
#include "EditorIcon.h"
#include "FindBar.h"
#include "FixedWindow.h"
#include "FoundMatch.h"
#include "NoticeLabel.h"
#include "RuntimeErrorReport.h"
#include "SessionMessages.h"
#include "ShownText.h"
#include "TipDelegate.h"
#include "TipFinding.h"
#include "TipListView.h"
#include "TipModel.h"
#include "Twips.h"
#include "ViewerLimit.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace {

// Every button stands in one column at one size; only its top differs, so the five calls in
// createControls stack them 480 apart (240, 720, 1200, 1680, 2160).
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int top)
{
    auto* widget = new QPushButton(caption, parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(twips(3240, top, 1335, 375));
    // remove() drops every '&', so a caption of "&Czyść" is named "Czyść". The '&' only marks the
    // access key, and a screen reader should not read it.
    widget->setAccessibleName(QString(caption).remove(u'&'));
    // Enter on a focused button clicks it, as Space does.
    widget->setAutoDefault(true);
    return widget;
}

} // namespace

// A null dialogs object falls back to a default EditorDialogs. Controls must be made before
// actions: makeAction parents each action to List1 and adds it there.
Tomvir::Tomvir(EditorSession& session, std::unique_ptr<EditorDialogs> dialogs)
    : m_dialogs(dialogs ? std::move(dialogs) : std::make_unique<EditorDialogs>())
    , m_session(session)
    , m_tips(session.tips())
    , m_edits(session.edits())
    , m_end(session.end())
{
    setObjectName(QStringLiteral("Tomvir"));
    FixedWindow::setUp(this, Qt::Window, QStringLiteral("Zavuvar Tomvir"), editorIcon, 4680, 3435);
    createControls();
    createActions();
}

Tomvir::~Tomvir() = default;

void Tomvir::createControls()
{
    List1 = new TipListView(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twips(120, 240, 2895, 2205));
    // The view shows the filter over the tips, not the tips themselves. Its rows are the rows
    // found, and tipRow turns them back into rows of the whole list (see editTip). The selection
    // model is the one TipFinding also clears and sets, so a tip it selects is selected here.
    List1->setModel(&m_tips.shown());
    List1->setSelectionModel(&m_tips.selectionModel());
    // Parented to the list, the delegate is deleted with it.
    List1->setItemDelegate(new TipDelegate(List1));
    List1->setAccessibleName(QStringLiteral("Lista porad"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(120, 2760, 4335, 615));
    // Plain text, so a tip holding '<' or '&' is shown as typed and not read as markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setAccessibleName(QStringLiteral("Treść zaznaczonej porady"));

    // Laid over the selected tip's text, until another tip is selected.
    m_notice = new NoticeLabel(this);
    m_notice->setObjectName(QStringLiteral("Notice"));
    // The notice covers Label1 exactly and stays hidden until tell shows it.
    m_notice->setGeometry(Label1->geometry());
    m_notice->hide();

    Command1 = button(this, "Command1", QStringLiteral("&Dodaj poradę"), 240);
    Command2 = button(this, "Command2", QStringLiteral("&Usuń poradę"), 720);
    Command3 = button(this, "Command3", QStringLiteral("&Czyść"), 1200);
    Command4 = button(this, "Command4", QStringLiteral("&Autor"), 1680);
    Command5 = button(this, "Command5", QStringLiteral("&Koniec"), 2160);

    // Tab runs from the list down the buttons in the order they are stacked.
    setTabOrder(List1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Command5);
    List1->setFocus();

    // Two slots follow one signal: the label shows the new tip, and the notice over it is hidden.
    connect(&m_tips.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Tomvir::showSelectedTip);
    connect(&m_tips.selectionModel(), &QItemSelectionModel::selectionChanged, m_notice,
            &QWidget::hide);
    connect(Command1, &QPushButton::clicked, this, &Tomvir::addTip);
    connect(Command2, &QPushButton::clicked, this, &Tomvir::deleteTip);
    connect(Command3, &QPushButton::clicked, this, &Tomvir::clearTips);
    connect(Command4, &QPushButton::clicked, this, &Tomvir::showAbout);
    // Koniec closes as the close box does, so closeEvent saves first.
    connect(Command5, &QPushButton::clicked, this, &QWidget::close);

    // A changed or moved tip that is selected shows its new text, as a click would.
    connect(&m_tips.model(), &QAbstractItemModel::dataChanged, this, &Tomvir::showSelectedTip);
    // A double click gives an index of the filter; editTip maps it to the whole list.
    connect(List1, &QAbstractItemView::doubleClicked, this, &Tomvir::editTip);
    connect(List1, &TipListView::tipDropped, this, &Tomvir::moveDroppedTip);
    connect(List1, &TipListView::fileDropped, this, &Tomvir::importFile);
    connect(m_notice, &NoticeLabel::stepTaken, this, &Tomvir::takeStep);
    connect(m_notice, &NoticeLabel::wholeTextWanted, this, [this](const QString& text) {
        RuntimeErrorReport::guard([this, &text] { m_dialogs->showNotice(this, text); });
        // Focus returns to the list once the dialog is gone, so the list's keys work again.
        List1->setFocus();
    });
    // A notice of a change is out of date once the list changed again or the change
    // was undone: its link would undo something else.
    connect(&m_edits.stack(), &QUndoStack::indexChanged, this, [this](int index) {
        // m_noticeIndex is the stack index that tell recorded. If tell ran at index 3, a new edit
        // (index 4) or an undo (index 2) hides the notice.
        if (index != m_noticeIndex)
            m_notice->hide();
    });
}

// Each action is parented to List1 and added to it, so it appears in the context menu in the order
// made. It is returned for updateActions to enable and disable.
QAction* Tomvir::makeAction(const QString& text, const QList<QKeySequence>& keys,
                            Qt::ShortcutContext context, void (Tomvir::*slot)())
{
    auto* action = new QAction(text, List1);
    action->setShortcuts(keys);
    action->setShortcutContext(context);
    // The list's context menu holds every action, with its keys.
    List1->addAction(action);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void Tomvir::addSeparator()
{
    // A separator only divides the menu's groups; it triggers nothing.
    auto* separator = new QAction(List1);
    separator->setSeparator(true);
    List1->addAction(separator);
}

void Tomvir::createActions()
{
    // Keys for the list's own tips act only there; the others anywhere in the window.
    const Qt::ShortcutContext list = Qt::WidgetShortcut;
    const Qt::ShortcutContext window = Qt::WindowShortcut;
    // With WidgetShortcut, Enter edits only while the list has the focus. Enter on a focused
    // button still clicks it (see setAutoDefault).
    m_correctAction = makeAction(QStringLiteral("Popraw…"), {Qt::Key_Return, Qt::Key_Enter}, list,
                                 &Tomvir::editSelectedTip);
    // Moving a tip takes Alt with the keys that move the selection: Ctrl and Shift with
    // them move it in any list.
    m_moveUpAction = makeAction(QStringLiteral("Przenieś wyżej"), {Qt::ALT | Qt::Key_Up}, list,
                                &Tomvir::moveTipUp);
    m_moveDownAction = makeAction(QStringLiteral("Przenieś niżej"), {Qt::ALT | Qt::Key_Down}, list,
                                  &Tomvir::moveTipDown);
    m_moveToTopAction = makeAction(QStringLiteral("Przenieś na początek"), {Qt::ALT | Qt::Key_Home},
                                   list, &Tomvir::moveTipToTop);
    m_moveToBottomAction = makeAction(QStringLiteral("Przenieś na koniec"), {Qt::ALT | Qt::Key_End},
                                      list, &Tomvir::moveTipToBottom);
    // The caption holds ViewerLimit::tips, and viewerSteps reuses it as a notice link.
    m_viewersTipsAction =
        makeAction(QStringLiteral("Przenieś pierwsze %1 na koniec").arg(ViewerLimit::tips),
                   {Qt::CTRL | Qt::Key_R}, window, &Tomvir::moveViewersTipsToEnd);
    m_deleteAction = makeAction(QStringLiteral("Usuń"), {Qt::Key_Delete}, list, &Tomvir::deleteTip);
    addSeparator();
    m_undoAction =
        makeAction(QStringLiteral("Cofnij"), {Qt::CTRL | Qt::Key_Z}, window, &Tomvir::undo);
    m_redoAction =
        makeAction(QStringLiteral("Ponów"),
                   {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}, window, &Tomvir::redo);
    addSeparator();
    makeAction(QStringLiteral("Znajdź…"), {Qt::CTRL | Qt::Key_F}, window, &Tomvir::find);
    makeAction(QStringLiteral("Importuj…"), {Qt::CTRL | Qt::Key_I}, window, &Tomvir::importTips);
    makeAction(QStringLiteral("Eksportuj…"), {Qt::CTRL | Qt::Key_E}, window, &Tomvir::exportTips);
    addSeparator();
    makeAction(QStringLiteral("Zapisz"), {Qt::CTRL | Qt::Key_S}, window, &Tomvir::saveNow);
    // Right-click shows List1's actions, separators included, in the order they were added.
    List1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The Menu key opens the menu through the window system; Shift+F10, the other key
    // for it, only some desktops turn into a menu.
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), List1);
    menuKey->setContext(Qt::WidgetShortcut);
    // openContextMenu builds the keyboard menu event itself.
    connect(menuKey, &QShortcut::activated, this, &Tomvir::openContextMenu);

    // Leaving by keys is leaving as by the close box: the list is saved.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        // Both keys close the window, which goes through closeEvent and its save.
        auto* leave = new QShortcut(keys, this);
        connect(leave, &QShortcut::activated, this, &QWidget::close);
    }
    // Esc in the list ends the finding, as it does in the find field.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), List1);
    escape->setContext(Qt::WidgetShortcut);
    // endFinding does nothing before the first find, since m_finding is made only then.
    connect(escape, &QShortcut::activated, this, &Tomvir::endFinding);

    connect(&m_tips.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Tomvir::updateActions);
    connect(&m_tips.model(), &QAbstractItemModel::rowsInserted, this, &Tomvir::updateActions);
    connect(&m_tips.model(), &QAbstractItemModel::rowsRemoved, this, &Tomvir::updateActions);
    connect(&m_tips.model(), &QAbstractItemModel::rowsMoved, this, &Tomvir::updateActions);
    connect(&m_tips.model(), &QAbstractItemModel::modelReset, this, &Tomvir::updateActions);
    connect(&m_edits.stack(), &QUndoStack::canUndoChanged, this, &Tomvir::updateActions);
    connect(&m_edits.stack(), &QUndoStack::canRedoChanged, this, &Tomvir::updateActions);
    // Called once here so the actions start right before any signal arrives.
    updateActions();
}

void Tomvir::updateActions()
{
    // With 5 tips and row 4 selected, up and top are on, but down and bottom are off (4 < 4
    // fails). With none selected (-1), every row action is off.
    const int row = m_tips.selected();
    m_correctAction->setEnabled(row >= 0);
    m_deleteAction->setEnabled(row >= 0);
    m_moveUpAction->setEnabled(row > 0);
    m_moveDownAction->setEnabled(row >= 0 && row < m_tips.count() - 1);
    m_moveToTopAction->setEnabled(row > 0);
    m_moveToBottomAction->setEnabled(row >= 0 && row < m_tips.count() - 1);
    // On only while there are more tips than ViewerLimit::tips.
    m_viewersTipsAction->setEnabled(m_tips.count() > ViewerLimit::tips);
    m_undoAction->setEnabled(m_edits.stack().canUndo());
    m_redoAction->setEnabled(m_edits.stack().canRedo());
}

void Tomvir::endFinding()
{
    RuntimeErrorReport::guard([this] {
        if (m_finding)
            m_finding->close();
    });
}

void Tomvir::find()
{
    RuntimeErrorReport::guard([this] {
        // The notice sits where the selected tip's text is shown, and finding changes that text.
        m_notice->hide();
        // Made when first wanted: a field with its clear button costs as much as the
        // rest of the window, and most starts never find.
        if (!m_finding) {
            auto* bar = new FindBar(this);
            // Under the list, which gives up its foot to it: the selected tip's text
            // stays in sight under the field.
            const int spacing = twips(0, 0, 0, 60).height();
            // The bar takes the list's lower part down to Label1's top, less one spacing.
            bar->shareFootOf(List1, Label1->y() - spacing, spacing);
            // Made once and parented to the window; each later find reopens the same object.
            m_finding = new TipFinding(m_tips, *List1, *bar, this);
        }
        m_finding->open();
    });
}

bool Tomvir::Form_Load()
{
    return RuntimeErrorReport::guard([this] {
        // Centring comes first, so the window is placed before any dialog below opens over it.
        FixedWindow::centreOnScreen(this);
        const EditorSession::Start start = m_session.start();
        // Set after start(), so the list that start loaded is laid out in batches.
        List1->layOutInBatchesUntilUsed();
        // No notice means a plain start. A notice without a kept list is only reported. With a
        // kept list, the user is offered to bring it in.
        if (!start.notice)
            return;
        if (!start.keptList) {
            m_dialogs->showProblem(this, *start.notice);
            return;
        }
        // A list kept in a hidden folder is one the user would hardly find alone.
        if (m_dialogs->offerKeptList(this, *start.notice))
            bringIn(m_session.readKeptList(*start.keptList));
    });
}

void Tomvir::showSelectedTip()
{
    RuntimeErrorReport::guard([this] {
        // A row of -1 means none is selected.
        const int row = m_tips.selected();
        // Losing the selection (a removal, the list cleared) leaves the text shown.
        if (row >= 0)
            Label1->setText(
                FoundMatch::underList(m_tips.text(row), m_tips.shown().foundText(), *Label1));
    });
}

std::optional<QString> Tomvir::askStorableText(const EditorSession::AskText& ask)
{
    // The callback asks the user about characters the session cannot store. An empty result ends
    // each caller's action.
    return m_session.storableText(ask, [this](const QString& characters) {
        return m_dialogs->acceptUnstorable(this, characters);
    });
}

void Tomvir::addTip()
{
    RuntimeErrorReport::guard([this] {
        const std::optional<QString> typed = askStorableText(
            [this](const QString& typed) { return m_dialogs->askTip(this, typed); });
        if (!typed)
            return;
        // The finding ends before the add, so the new tip lands in the whole list, not a filtered
        // one.
        endFinding();
        const EditorSession::Change added = m_session.add(*typed);
        if (refused(added))
            return;
        // The list is scrolled to its end because the new tip is shown there.
        List1->scrollToBottom();
        const int row = added.row;
        // A notice follows only for a tip beyond what the viewer shows.
        if (!TipModel::beyondViewer(row))
            return;
        // Named by its number, first: the new tip is not the selected one.
        m_addedTip = m_tips.model().index(row);
        std::vector<Step> steps = {
            {QStringLiteral("Przenieś ją na początek"), [this] { moveAddedTipToTop(); }}};
        for (Step& step : viewerSteps())
            steps.push_back(std::move(step));
        tell({SessionMessages::addedBeyondViewer(row), m_session.viewerLimitNotice()},
             std::move(steps));
    });
}

void Tomvir::moveAddedTipToTop()
{
    RuntimeErrorReport::guard([this] {
        if (!m_addedTip.isValid())
            return;
        endFinding();
        // moveTipToTop acts on the selection, so the added tip is selected first.
        m_tips.select(m_addedTip.row());
        moveTipToTop();
    });
}

void Tomvir::moveViewersTipsToEnd()
{
    RuntimeErrorReport::guard([this] {
        // The user looks at what the viewer will show now: the top of the whole list.
        endFinding();
        const int before = m_edits.stack().index();
        m_edits.moveViewersTipsToEnd();
        // An unchanged stack index means nothing was moved, and nothing is told.
        if (m_edits.stack().index() == before)
            return;
        keepSelectedInView();
        tellChange({SessionMessages::viewersTipsMovedToEnd()});
    });
}

void Tomvir::tell(const QStringList& sentences, std::vector<Step> steps)
{
    QStringList said = sentences;
    // Empty sentences are dropped: {"A.", "", "B."} becomes "A. B.". If every sentence is empty,
    // nothing is shown, and the earlier steps and index stay.
    said.removeAll(QString());
    const QString text = said.join(u' ');
    if (text.isEmpty())
        return;
    QStringList captions;
    for (const Step& step : steps)
        captions << step.caption;
    m_noticeSteps = std::move(steps);
    // Recorded so that a later change to the undo stack hides this notice (see createControls).
    m_noticeIndex = m_edits.stack().index();
    m_notice->show();
    // Raised above Label1, which it covers.
    m_notice->raise();
    m_notice->tell(text, captions);
}

void Tomvir::tellChange(const QStringList& sentences)
{
    // The first link undoes the change. Its caption is the undo action's text, so link and menu
    // read alike.
    std::vector<Step> steps = {{m_undoAction->text(), [this] { undo(); }}};
    for (Step& step : viewerSteps())
        steps.push_back(std::move(step));
    // The viewer's notice may be empty; tell then drops it.
    tell(sentences + QStringList{m_session.viewerLimitNotice()}, std::move(steps));
}

std::vector<Tomvir::Step> Tomvir::viewerSteps()
{
    // No link when every tip fits in the viewer.
    if (m_tips.count() <= ViewerLimit::tips)
        return {};
    return {{m_viewersTipsAction->text(), [this] { moveViewersTipsToEnd(); }}};
}

void Tomvir::takeStep(int step)
{
    RuntimeErrorReport::guard([this, step] {
        // The step may tell anew, which replaces the steps.
        const std::function<void()> take = m_noticeSteps.at(size_t(step)).take;
        take();
    });
    // A link keeps the keyboard: the keys that act on the list would do nothing.
    List1->setFocus();
}

void Tomvir::showConcerned(int row)
{
    // A row of -1 means no tip is concerned.
    if (row < 0)
        return;
    // The finding ends only when the selection must change, since a tip not found cannot be
    // selected in the filter.
    if (m_tips.selected() != row) {
        endFinding();
        m_tips.select(row);
    }
    keepSelectedInView();
}

bool Tomvir::refused(const EditorSession::Change& change)
{
    if (change.problem)
        m_dialogs->showProblem(this, *change.problem);
    // True when the change was refused; its problem has then been shown.
    return change.problem.has_value();
}

void Tomvir::keepSelectedInView()
{
    List1->scrollTo(List1->currentIndex());
}

void Tomvir::openContextMenu()
{
    RuntimeErrorReport::guard([this] {
        const QRect tip = List1->visualRect(List1->currentIndex());
        // The menu opens at the current row's centre, or at the viewport's top-left when there is
        // no current row.
        const QPoint at = tip.isValid() ? tip.center() : QPoint(0, 0);
        // The point is in viewport coordinates. The event wants it relative to List1 and on the
        // screen, so it is mapped both ways.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, List1->viewport()->mapTo(List1, at),
                                List1->viewport()->mapToGlobal(at));
        // Sent to List1, so its actions context menu policy builds the menu.
        QCoreApplication::sendEvent(List1, &event);
    });
}

void Tomvir::importTips()
{
    RuntimeErrorReport::guard([this] {
        if (const std::optional<QString> path = m_dialogs->askImportFile(this))
            importFile(*path);
    });
}

void Tomvir::importFile(const QString& path)
{
    RuntimeErrorReport::guard([this, path] {
        // The folder is remembered even if the read then fails.
        m_dialogs->rememberFolderOf(path);
        bringIn(m_session.readImport(path));
    });
}

void Tomvir::bringIn(const EditorSession::Import& import)
{
    switch (import.kind) {
    case EditorSession::Import::Kind::Failed:
        // A failed read shows a problem; an empty file only a notice. An import needing consent
        // stops unless the user accepts the characters it cannot store.
        m_dialogs->showProblem(this, import.message);
        return;
    case EditorSession::Import::Kind::Empty:
        tell({import.message});
        return;
    case EditorSession::Import::Kind::Ask:
        if (!m_dialogs->acceptUnstorableImport(this, import.message)) {
            tell({m_session.importDeclined(import)});
            return;
        }
        break;
    case EditorSession::Import::Kind::Ready:
        break;
    }
    // Tips are turned into their stored form unless the import says they already are.
    QStringList tips = import.stored ? import.tips : TipEdits::stored(import.tips);
    const EditorSession::Repeated repeated = m_session.repeated(import, tips);
    qsizetype skipped = 0;
    // Repeated tips are asked about. Leaving them out with nothing else left ends with a notice,
    // and skipped carries the number left out on to bringIn.
    if (repeated.count > 0) {
        switch (m_dialogs->askAboutRepeated(this, repeated.question)) {
        case EditorDialogs::RepeatedChoice::ImportNothing:
            tell({m_session.importDeclined(import)});
            return;
        case EditorDialogs::RepeatedChoice::ImportAll:
            break;
        case EditorDialogs::RepeatedChoice::LeaveOut:
            if (repeated.others.isEmpty()) {
                tell({repeated.noneLeft});
                return;
            }
            tips = repeated.others;
            skipped = repeated.count;
            break;
        }
    }
    // The whole list takes them: the new tips are shown there, the last one selected,
    // so that the next import comes after this one whole.
    endFinding();
    const EditorSession::Change brought = m_session.bringIn(import, tips, skipped);
    if (refused(brought))
        return;
    // The first new tip goes to the top of the view, then the selected one is kept in view below
    // it.
    List1->scrollTo(m_tips.shown().mapFromSource(m_tips.model().index(brought.row)),
                    QAbstractItemView::PositionAtTop);
    keepSelectedInView();
    tellChange(brought.notices);
}

void Tomvir::exportTips()
{
    RuntimeErrorReport::guard([this] {
        const std::optional<EditorDialogs::ExportFile> file = m_dialogs->askExportFile(this);
        if (!file)
            return;
        // A refused path is reported before the user is asked about line breaks.
        if (const std::optional<QString> refusal = m_session.exportRefusal(file->path)) {
            m_dialogs->showProblem(this, *refusal);
            return;
        }
        // Only a form that loses line breaks asks; declining cancels the export.
        if (m_session.exportLosesLineBreaks(file->form) &&
            !m_dialogs->acceptLineBreaksAsSpaces(this))
            return;
        const EditorSession::Done exported =
            m_session.exportTo(file->path, file->form, file->encoding);
        if (exported.done)
            tell({exported.text});
        else
            m_dialogs->showProblem(this, exported.text);
    });
}

void Tomvir::editTip(const QModelIndex& index)
{
    // The view's index is mapped to a row of the whole list before any dialog opens.
    RuntimeErrorReport::guard([this, row = m_tips.tipRow(index)] {
        const QString current = m_tips.text(row);
        const std::optional<QString> corrected = askStorableText([&](const QString& typed) {
            // A null typed text is the first asking and shows the tip as it is. Later askings show
            // what the user last typed.
            return m_dialogs->askEditedTip(this, typed.isNull() ? current : typed);
        });
        // Cancelling leaves the tip unchanged.
        if (corrected)
            m_edits.correct(row, *corrected);
    });
}

void Tomvir::editSelectedTip()
{
    // The index is built in the whole model from the selected row.
    if (m_tips.selected() >= 0)
        editTip(m_tips.model().index(m_tips.selected()));
}

void Tomvir::moveTipUp()
{
    moveSelectedTip([this] { return m_tips.selected() - 1; });
}

void Tomvir::moveTipDown()
{
    moveSelectedTip([this] { return m_tips.selected() + 1; });
}

void Tomvir::moveTipToTop()
{
    moveSelectedTip([] { return 0; });
}

void Tomvir::moveTipToBottom()
{
    moveSelectedTip([this] { return m_tips.count() - 1; });
}

// The target is read only after a tip is known to be selected. A changed stack index means a move
// was made, and only then is a notice shown.
void Tomvir::moveSelectedTip(const std::function<int()>& target)
{
    RuntimeErrorReport::guard([&] {
        const int from = m_tips.selected();
        if (from < 0)
            return;
        const int before = m_edits.stack().index();
        m_edits.moveSelectedTo(target());
        keepSelectedInView();
        if (m_edits.stack().index() != before)
            tellChange({SessionMessages::moved(from, m_tips.selected())});
    });
}

void Tomvir::moveDroppedTip(int from, int to)
{
    RuntimeErrorReport::guard([this, from, to] {
        const int before = m_edits.stack().index();
        m_edits.move(from, to);
        // No command pushed means nothing moved, so nothing is told.
        if (m_edits.stack().index() != before)
            tellChange({SessionMessages::moved(from, to)});
    });
}

void Tomvir::deleteTip()
{
    RuntimeErrorReport::guard([this] {
        // The row is read before the removal, for the message.
        const int row = m_tips.selected();
        if (row < 0)
            return;
        m_edits.removeSelected();
        tellChange({SessionMessages::deleted(row)});
    });
}

void Tomvir::clearTips()
{
    RuntimeErrorReport::guard([this] {
        // The count is read before the clear, for the message; an empty list is left alone.
        const int count = m_tips.count();
        if (count == 0)
            return;
        m_edits.clear();
        tellChange({SessionMessages::cleared(count)});
    });
}

void Tomvir::undo()
{
    RuntimeErrorReport::guard([this] {
        const EditorSession::Change undone = m_session.undo();
        if (!refused(undone))
            showConcerned(undone.row);
    });
}

void Tomvir::redo()
{
    RuntimeErrorReport::guard([this] {
        const EditorSession::Change redone = m_session.redo();
        if (!refused(redone))
            showConcerned(redone.row);
    });
}

void Tomvir::showAbout()
{
    RuntimeErrorReport::guard([this] { m_dialogs->showAbout(this, AboutText::build()); });
}

void Tomvir::saveNow()
{
    RuntimeErrorReport::guard([this] {
        // Staying, the user goes on from the tip in hand.
        const EditorSession::Saved saved = m_session.save(
            [this](const QString& question) {
                // Before replacing, the user either saves or stays. A failed save is reported and
                // the window stays.
                return m_dialogs->askBeforeReplacingNow(this, question) ? QuitChoice::Save
                                                                        : QuitChoice::Stay;
            },
            [this](const QString& problem) {
                m_dialogs->showProblem(this, problem);
                return QuitChoice::Stay;
            });
        // Only a save is told.
        if (saved.choice == QuitChoice::Save)
            tell({saved.notice});
    });
}

void Tomvir::closeEvent(QCloseEvent* event)
{
    // A close while the user is being asked waits for that answer.
    bool mayEnd = m_end.hasEnded();
    // mayEnd is set true before the guarded call. So the window closes unless SaveAndQuit returns
    // false.
    if (m_end.beginSave()) {
        mayEnd = true;
        RuntimeErrorReport::guard([&] { mayEnd = SaveAndQuit(); });
        m_end.finishSave(mayEnd);
    }
    if (mayEnd)
        event->accept();
    else
        event->ignore();
}

bool Tomvir::SaveAndQuit()
{
    // Leaving, the user may also quit without saving, even after a failed save.
    const EditorSession::Saved saved = m_session.save(
        [this](const QString& question) { return m_dialogs->askBeforeReplacing(this, question); },
        [this](const QString& problem) { return m_dialogs->askAfterFailedSave(this, problem); });
    // Staying returns false, and the close is ignored. Quitting without saving returns true.
    if (saved.choice != QuitChoice::Save)
        return saved.choice == QuitChoice::QuitWithoutSaving;
    // The label follows each tip as it is written, and ends on the last, which a find
    // may have hidden.
    endFinding();
    // With no tips, nothing is selected.
    if (m_tips.count() > 0)
        m_tips.select(m_tips.count() - 1);
    return true;
}
