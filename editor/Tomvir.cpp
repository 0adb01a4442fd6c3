#include "Tomvir.h"

#include "AboutText.h"
#include "DataFileNames.h"
#include "RunTimeErrorReport.h"
#include "TipDelegate.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <cstdio>

namespace {

// Layout figures are in twips; 15 twips make one pixel at 96 dpi.
QRect twips(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

const QSize innerSize = twips(0, 0, 4680, 3435).size();

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int top)
{
    auto* widget = new QPushButton(caption, parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(twips(3240, top, 1335, 375));
    widget->setAccessibleName(QString(caption).remove(u'&'));
    return widget;
}

// The icon is a PNG, which Qt reads itself. Left to guess the format, Qt first loads
// every image plugin to ask it, a cost the start does not need.
QPixmap pngPicture(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

void printUnattendedProblem(const QString& text)
{
    const QString line = QStringLiteral("%1: %2\n").arg(QCoreApplication::applicationName(), text);
    std::fputs(line.toLocal8Bit().constData(), stderr);
}

} // namespace

Tomvir::Tomvir(const FolderPath& programFolder, std::unique_ptr<EditorDialogs> dialogs)
    : m_programFolder(programFolder)
    , m_dialogs(dialogs ? std::move(dialogs) : std::make_unique<EditorDialogs>())
{
    setObjectName(QStringLiteral("Tomvir"));
    setWindowTitle(QStringLiteral("Zavuvar Tomvir"));
    setWindowIcon(QIcon(pngPicture(QStringLiteral(":/zavuvar.png"))));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(innerSize);
    createControls();
}

Tomvir::~Tomvir() = default;

void Tomvir::createControls()
{
    List1 = new QListView(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twips(120, 240, 2895, 2205));
    List1->setModel(&m_tips.model());
    List1->setSelectionModel(&m_tips.selectionModel());
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setUniformItemSizes(true);
    List1->setTextElideMode(Qt::ElideRight);
    List1->setWordWrap(false);
    List1->setItemDelegate(new TipDelegate(List1));
    List1->setDragDropMode(QAbstractItemView::InternalMove);
    List1->setDefaultDropAction(Qt::MoveAction);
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

    connect(&m_tips.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Tomvir::showSelectedTip);
    connect(Command1, &QPushButton::clicked, this, &Tomvir::addTip);
    connect(Command2, &QPushButton::clicked, this, &Tomvir::deleteTip);
    connect(Command3, &QPushButton::clicked, this, &Tomvir::clearTips);
    connect(Command4, &QPushButton::clicked, this, &Tomvir::showAbout);
    connect(Command5, &QPushButton::clicked, this, &QWidget::close);

    // A changed or moved tip that is selected shows its new text, as a click would.
    connect(&m_tips.model(), &QAbstractItemModel::dataChanged, this, &Tomvir::showSelectedTip);
    connect(List1, &QAbstractItemView::doubleClicked, this, &Tomvir::editTip);
    const auto listShortcut = [this](const QKeySequence& keys, auto slot) {
        auto* shortcut = new QShortcut(keys, List1);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    listShortcut(QKeySequence(Qt::Key_Delete), &Tomvir::deleteTip);
    listShortcut(QKeySequence(Qt::Key_Return), &Tomvir::editSelectedTip);
    listShortcut(QKeySequence(Qt::Key_Enter), &Tomvir::editSelectedTip);
    listShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), &Tomvir::moveTipUp);
    listShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), &Tomvir::moveTipDown);
}

void Tomvir::Form_Load()
{
    RunTimeErrorReport::guard([this] {
        centreOnScreen();
        m_loadProblem = m_tips.start(m_programFolder);
        layOutInBatchesUntilUsed();
        if (m_loadProblem)
            m_dialogs->showLoadProblem(
                this, QStringLiteral("Nie udało się wczytać w całości listy porad.\n%1")
                          .arg(*m_loadProblem));
    });
}

void Tomvir::layOutInBatchesUntilUsed()
{
    // Laying out every row of a long list held the window back (a tenth of a second
    // for a million tips) though it shows only a handful: the loaded list is laid out
    // a part at a time once the window is up. Keys, clicks and changes need every row
    // placed (End, or scrolling to a new tip, would go astray otherwise), so the first
    // of them has the rest laid out at once, and from then on the view does so itself.
    List1->setLayoutMode(QListView::Batched);
    List1->setBatchSize(5000);
    for (QObject* part : listParts())
        part->installEventFilter(this);
    const QAbstractItemModel* model = &m_tips.model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &Tomvir::layOutInOnePass);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &Tomvir::layOutInOnePass);
    connect(model, &QAbstractItemModel::rowsMoved, this, &Tomvir::layOutInOnePass);
    connect(model, &QAbstractItemModel::modelReset, this, &Tomvir::layOutInOnePass);
}

void Tomvir::layOutInOnePass()
{
    if (List1->layoutMode() == QListView::SinglePass)
        return;
    List1->setLayoutMode(QListView::SinglePass);
    List1->doItemsLayout();
    for (QObject* part : listParts())
        part->removeEventFilter(this);
}

std::array<QObject*, 3> Tomvir::listParts() const
{
    return {List1, List1->viewport(), List1->verticalScrollBar()};
}

bool Tomvir::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // Access keys and shortcuts change the list through the model, whose signals lay
    // it out; Alt+K should not lay out a long list only to leave it.
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        layOutInOnePass();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Tomvir::centreOnScreen()
{
    if (!screen())
        return;
    const QRect area = screen()->geometry();
    move(area.x() + area.width() / 2 - frameGeometry().width() / 2,
         area.y() + area.height() / 2 - frameGeometry().height() / 2);
}

void Tomvir::showSelectedTip()
{
    RunTimeErrorReport::guard([this] {
        const int row = m_tips.selected();
        // Losing the selection (a removal, the list cleared) leaves the text shown.
        if (row >= 0)
            Label1->setText(m_tips.text(row).left(TipDelegate::shownLength));
    });
}

void Tomvir::addTip()
{
    RunTimeErrorReport::guard([this] {
        const std::optional<QString> typed = m_dialogs->askTip(this);
        if (!typed)
            return;
        m_tips.add(*typed);
        List1->scrollToBottom();
    });
}

void Tomvir::editTip(const QModelIndex& index)
{
    RunTimeErrorReport::guard([this, row = index.row()] {
        const std::optional<QString> typed = m_dialogs->askEditedTip(this, m_tips.text(row));
        if (typed)
            m_tips.replace(row, *typed);
    });
}

void Tomvir::editSelectedTip()
{
    if (m_tips.selected() >= 0)
        editTip(m_tips.model().index(m_tips.selected()));
}

void Tomvir::moveTipUp()
{
    RunTimeErrorReport::guard([this] { m_tips.moveSelected(-1); });
}

void Tomvir::moveTipDown()
{
    RunTimeErrorReport::guard([this] { m_tips.moveSelected(+1); });
}

void Tomvir::deleteTip()
{
    RunTimeErrorReport::guard([this] { m_tips.removeSelected(); });
}

void Tomvir::clearTips()
{
    RunTimeErrorReport::guard([this] { m_tips.clear(); });
}

void Tomvir::showAbout()
{
    RunTimeErrorReport::guard([this] {
        QString text = AboutText::build();
        text.replace(QChar(13), QChar(u'\n'));
        m_dialogs->showAbout(this, text);
    });
}

void Tomvir::closeEvent(QCloseEvent* event)
{
    bool mayEnd = true;
    if (!m_ended)
        RunTimeErrorReport::guard([&] { mayEnd = SaveAndQuit(); });
    if (mayEnd) {
        m_ended = true;
        event->accept();
    } else {
        event->ignore();
    }
}

bool Tomvir::saveUnattended()
{
    if (m_ended)
        return m_savedUnattended;
    m_ended = true;
    if (m_loadProblem) {
        printUnattendedProblem(
            QStringLiteral("Plik „%1” nie został wczytany w całości przy starcie; nie zastąpiono "
                           "go listą porad z edytora.")
                .arg(DataFileNames::tips));
        return false;
    }
    try {
        m_tips.save();
        m_savedUnattended = true;
    } catch (const RuntimeError& error) {
        printUnattendedProblem(QStringLiteral("Nie zapisano porad.\n%1\nPlik pozostał bez zmian.")
                                   .arg(error.message()));
    }
    return m_savedUnattended;
}

bool Tomvir::SaveAndQuit()
{
    if (m_loadProblem) {
        const auto choice = m_dialogs->askBeforeReplacing(
            this, QStringLiteral("Plik „%1” nie został wczytany w całości przy starcie:\n%2\n\n"
                                 "Zastąpić go listą porad z edytora?")
                      .arg(DataFileNames::tips, *m_loadProblem));
        if (choice != EditorDialogs::QuitChoice::Save)
            return choice == EditorDialogs::QuitChoice::QuitWithoutSaving;
    }
    try {
        m_tips.save();
        return true;
    } catch (const RuntimeError& error) {
        const auto choice = m_dialogs->askAfterFailedSave(
            this, QStringLiteral("Nie zapisano porad.\n%1\n\nPlik pozostał bez zmian.")
                      .arg(error.message()));
        return choice == EditorDialogs::QuitChoice::QuitWithoutSaving;
    }
}
