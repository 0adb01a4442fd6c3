// SPDX-License-Identifier: MIT
#include "Tomvir.h"

#include "AboutText.h"
#include "Cp1250.h"
#include "DataFileNames.h"
#include "EditorIcon.h"
#include "FixedWindow.h"
#include "RuntimeErrorReport.h"
#include "ShownText.h"
#include "TipDelegate.h"
#include "TipListView.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace {

// Makes a labelled button in the right-hand column. Place and size are in twips and are the same
// for every button except the top. The accessible name drops the mnemonic marker, so "&Koniec" is
// read as "Koniec".
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int top)
{
    auto* widget = new QPushButton(caption, parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(twips(3240, top, 1335, 375));
    widget->setAccessibleName(QString(caption).remove(u'&'));
    // Enter on a focused button clicks it, as Space does.
    widget->setAutoDefault(true);
    return widget;
}

// The message for a failed save, with the error's own text in the middle.
QString notSaved(const RuntimeError& error)
{
    return QStringLiteral("Nie zapisano porad.\n%1\n\nPlik pozostał bez zmian.")
        .arg(error.message());
}

} // namespace

// A null dialogs pointer gets the plain dialogs. The list is loaded not here but in Form_Load.
Tomvir::Tomvir(const FolderPath& programFolder, std::unique_ptr<EditorDialogs> dialogs)
    : m_dialogs(dialogs ? std::move(dialogs) : std::make_unique<EditorDialogs>())
    , m_programFolder(programFolder)
    , m_edits(m_tips)
{
    setObjectName(QStringLiteral("Tomvir"));
    FixedWindow::setUp(this, Qt::Window, QStringLiteral("Zavuvar Tomvir"), editorIcon, 4680, 3435);
    createControls();
    createShortcuts();
}

Tomvir::~Tomvir() = default;

void Tomvir::createControls()
{
    // The view works on the list's own model and selection model, so every change made through
    // m_tips shows at once, with no copy to refresh.
    List1 = new TipListView(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twips(120, 240, 2895, 2205));
    List1->setModel(&m_tips.model());
    List1->setSelectionModel(&m_tips.selectionModel());
    List1->setItemDelegate(new TipDelegate(List1));
    List1->setAccessibleName(QStringLiteral("Lista porad"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(120, 2760, 4335, 615));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setAccessibleName(QStringLiteral("Treść zaznaczonej porady"));

    Command1 = button(this, "Command1", QStringLiteral("&Dodaj poradę"), 240);
    Command2 = button(this, "Command2", QStringLiteral("&Usuń poradę"), 720);
    Command3 = button(this, "Command3", QStringLiteral("&Czyść"), 1200);
    Command4 = button(this, "Command4", QStringLiteral("&Autor"), 1680);
    Command5 = button(this, "Command5", QStringLiteral("&Koniec"), 2160);

    setTabOrder(List1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Command5);
    List1->setFocus();

    // The label follows every change of selection, whether it comes from a click, a key or code.
    connect(&m_tips.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Tomvir::showSelectedTip);
    connect(Command1, &QPushButton::clicked, this, &Tomvir::addTip);
    connect(Command2, &QPushButton::clicked, this, &Tomvir::deleteTip);
    connect(Command3, &QPushButton::clicked, this, &Tomvir::clearTips);
    connect(Command4, &QPushButton::clicked, this, &Tomvir::showAbout);
    // Koniec goes through close(), so closeEvent saves or asks exactly as it does for the close
    // box.
    connect(Command5, &QPushButton::clicked, this, &QWidget::close);

    // A changed or moved tip that is selected shows its new text, as a click would.
    connect(&m_tips.model(), &QAbstractItemModel::dataChanged, this, &Tomvir::showSelectedTip);
    connect(List1, &QAbstractItemView::doubleClicked, this, &Tomvir::editTip);
    connect(List1, &TipListView::tipDropped, this, &Tomvir::moveDroppedTip);
}

void Tomvir::createShortcuts()
{
    // Each shortcut belongs to the widget given. On the window it works anywhere in it; on the
    // list it works only while the list has focus, so Delete or Enter pressed on a button do not
    // touch the tips.
    const auto shortcut = [this](const QKeySequence& keys, QWidget* owner, auto slot) {
        auto* shortcut = new QShortcut(keys, owner);
        shortcut->setContext(owner == this ? Qt::WindowShortcut : Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::Key_Delete), List1, &Tomvir::deleteTip);
    shortcut(QKeySequence(Qt::Key_Return), List1, &Tomvir::editSelectedTip);
    shortcut(QKeySequence(Qt::Key_Enter), List1, &Tomvir::editSelectedTip);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), List1, &Tomvir::moveTipUp);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), List1, &Tomvir::moveTipDown);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this, &Tomvir::undo);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this, &Tomvir::redo);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), this, &Tomvir::redo);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this, &Tomvir::saveNow);
    // Leaving by keys is leaving as by the close box: the list is saved.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this, &QWidget::close);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this, &QWidget::close);
}

bool Tomvir::Form_Load()
{
    // The tips are loaded after centring. A file not read in full is reported only after the list
    // is laid out, and what was read of it stays in the list.
    return RuntimeErrorReport::guard([this] {
        FixedWindow::centreOnScreen(this);
        const std::optional<QString> problem = m_tips.start(m_programFolder);
        List1->layOutInBatchesUntilUsed();
        if (problem)
            m_dialogs->showProblem(
                this,
                QStringLiteral("Nie udało się wczytać w całości listy porad.\n%1").arg(*problem));
    });
}

void Tomvir::showSelectedTip()
{
    RuntimeErrorReport::guard([this] {
        const int row = m_tips.selected();
        // Losing the selection (a removal, the list cleared) leaves the text shown.
        if (row >= 0)
            Label1->setText(ShownText::of(m_tips.text(row)));
    });
}

template <class Ask> std::optional<QString> Tomvir::askStorableText(Ask ask)
{
    // The first call gets a null string; each later call gets the text just typed, so the user
    // corrects it rather than typing it again.
    std::optional<QString> text = ask(QString());
    while (text) {
        const QString unstorable = Cp1250::unencodable(*text);
        // The loop stops when every character can be stored or the user accepts the "?"s;
        // otherwise the dialog comes back with the same text. Cancel at any point ends with
        // nothing.
        if (unstorable.isEmpty() || m_dialogs->acceptUnstorable(this, unstorable))
            break;
        text = ask(*text);
    }
    return text;
}

void Tomvir::addTip()
{
    RuntimeErrorReport::guard([this] {
        const std::optional<QString> typed = askStorableText(
            [this](const QString& typed) { return m_dialogs->askTip(this, typed); });
        if (!typed)
            return;
        m_edits.add(*typed);
        List1->scrollToBottom();
    });
}

void Tomvir::editTip(const QModelIndex& index)
{
    // The row is copied into the lambda; the index itself is not kept.
    RuntimeErrorReport::guard([this, row = index.row()] {
        const QString current = m_tips.text(row);
        const std::optional<QString> corrected = askStorableText([&](const QString& typed) {
            // The text is null only on the first ask, and then the dialog starts from the tip's
            // current text. An empty string returned later is kept as typed.
            return m_dialogs->askEditedTip(this, typed.isNull() ? current : typed);
        });
        if (corrected)
            m_edits.correct(row, *corrected);
    });
}

void Tomvir::editSelectedTip()
{
    // Enter with nothing selected does nothing.
    if (m_tips.selected() >= 0)
        editTip(m_tips.model().index(m_tips.selected()));
}

void Tomvir::moveTipUp()
{
    RuntimeErrorReport::guard([this] { m_edits.moveSelected(-1); });
}

void Tomvir::moveTipDown()
{
    RuntimeErrorReport::guard([this] { m_edits.moveSelected(+1); });
}

void Tomvir::moveDroppedTip(int from, int to)
{
    RuntimeErrorReport::guard([this, from, to] { m_edits.move(from, to); });
}

void Tomvir::deleteTip()
{
    RuntimeErrorReport::guard([this] { m_edits.removeSelected(); });
}

void Tomvir::clearTips()
{
    RuntimeErrorReport::guard([this] { m_edits.clear(); });
}

void Tomvir::undo()
{
    RuntimeErrorReport::guard([this] { m_edits.stack().undo(); });
}

void Tomvir::redo()
{
    RuntimeErrorReport::guard([this] { m_edits.stack().redo(); });
}

void Tomvir::showAbout()
{
    RuntimeErrorReport::guard([this] {
        QString text = AboutText::build();
        // Each CR (code 13) in the text becomes a line feed before it is shown.
        text.replace(QChar(13), QChar(u'\n'));
        m_dialogs->showAbout(this, text);
    });
}

// Decides whether the file may be replaced. The answer is Save at once when the file was read in
// full and still holds what the list last read or wrote; otherwise the user is asked, and a load
// problem comes before a change. The check of the file can throw RuntimeError, which both callers
// catch.
EditorDialogs::QuitChoice Tomvir::mayReplaceFile(bool leaving)
{
    const QString file = DataFileNames::tips;
    QString question;
    if (const std::optional<QString>& problem = m_tips.loadProblem())
        question = QStringLiteral("Plik „%1” nie został wczytany w całości przy starcie:\n%2\n\n"
                                  "Zastąpić go listą porad z edytora?")
                       .arg(file, *problem);
    else if (m_tips.fileChangedSinceKnown())
        question = QStringLiteral("Plik „%1” zmienił się od chwili, gdy edytor go wczytał lub "
                                  "zapisał (może zapisał go inny edytor porad albo ktoś zmienił "
                                  "go ręcznie).\n\nZastąpić go listą porad z tego edytora?")
                       .arg(file);
    else
        return EditorDialogs::QuitChoice::Save;
    // On leaving, the user may also quit without saving. While staying, the answer is only yes
    // (Save) or no (Stay).
    if (leaving)
        return m_dialogs->askBeforeReplacing(this, question);
    return m_dialogs->askBeforeReplacingNow(this, question) ? EditorDialogs::QuitChoice::Save
                                                            : EditorDialogs::QuitChoice::Stay;
}

void Tomvir::saveAndSelectLast()
{
    // The save comes first, so a failed save throws before the selection moves.
    m_tips.save();
    // As if each tip had been selected in turn while it was written.
    if (m_tips.count() > 0)
        m_tips.select(m_tips.count() - 1);
}

void Tomvir::saveNow()
{

    RuntimeErrorReport::guard([this] {
        try {
            // A refusal leaves both the file and the list as they are.
            if (mayReplaceFile(false) != EditorDialogs::QuitChoice::Save)
                return;
            // Staying, the user goes on from the tip in hand.
            m_tips.save();
        } catch (const RuntimeError& error) {
            // After a failed save the user stays in the editor, and the file is unchanged.
            m_dialogs->showProblem(this, notSaved(error));
        }
    });
}

bool Tomvir::saveUnattended()
{
    // This runs once: later calls return the first result, and closeEvent no longer asks once
    // m_ended is set.
    if (m_ended)
        return m_savedUnattended;
    // Set before saving, so a close that comes during or after this save is accepted without
    // another save.
    m_ended = true;
    const std::optional<QString> problem = m_tips.saveWithoutAsking();
    if (problem)
        RuntimeErrorReport::print(*problem);
    m_savedUnattended = !problem;
    return m_savedUnattended;
}

void Tomvir::closeEvent(QCloseEvent* event)
{
    bool mayEnd = true;
    // After an unattended save or an earlier accepted close, the window closes without asking
    // again.
    if (!m_ended)
        RuntimeErrorReport::guard([&] { mayEnd = SaveAndQuit(); });
    if (mayEnd) {
        // Marks the end, so a second close event does not save or ask again.
        m_ended = true;
        event->accept();
    } else {
        event->ignore();
    }
}

bool Tomvir::SaveAndQuit()
{
    try {
        // True means the window may close: after a save, or when the user chose to quit without
        // saving. Stay keeps it open.
        const EditorDialogs::QuitChoice choice = mayReplaceFile(true);
        if (choice != EditorDialogs::QuitChoice::Save)
            return choice == EditorDialogs::QuitChoice::QuitWithoutSaving;
        saveAndSelectLast();
        return true;
    } catch (const RuntimeError& error) {
        // A failed save, or a failed check of the file, asks whether to leave anyway; only
        // QuitWithoutSaving closes.
        const auto choice = m_dialogs->askAfterFailedSave(this, notSaved(error));
        return choice == EditorDialogs::QuitChoice::QuitWithoutSaving;
    }
}
