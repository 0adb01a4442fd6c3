#include "frmTip.h"

#include "ProgramFolder.h"
#include "RunTimeErrorReport.h"
#include "SeededRandom.h"
#include "ShowAtStartSetting.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextDocument>

namespace {

// Layout figures are in twips; 15 twips make one pixel at 96 dpi.
QRect twips(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

const QSize innerSize = twips(0, 0, 5415, 3420).size();

// Far more than the tip field can show before its lower edge cuts it. Laying out
// more only costs time: a tip of megabytes would hold up the start by seconds.
constexpr qsizetype shownTipLength = 2000;

template <class Widget> Widget* place(Widget* widget, const char* name, const QRect& geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* widget = place(new QLabel(text, parent), name, geometry);
    widget->setTextFormat(Qt::PlainText);
    return widget;
}

int checkBoxValue(Qt::CheckState state)
{
    switch (state) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    }
    return 0;
}

// Our pictures are PNG, which Qt reads itself. Left to guess the format, Qt first loads
// every image plugin to ask it, a cost the start does not need.
QPixmap pngPicture(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

frmTip::frmTip(const FolderPath& programFolder, std::unique_ptr<RandomSource> random,
               TimeOfDay timeOfDay)
    : m_programFolder(programFolder)
    , m_random(random ? std::move(random) : std::make_unique<SeededRandom>())
    , m_deck(*m_random, std::move(timeOfDay))
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tomvir ..."));
    setWindowIcon(QIcon(pngPicture(QStringLiteral(":/zevodu.png"))));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(innerSize);
    createControls();
}

frmTip::~frmTip() = default;

void frmTip::createControls()
{
    Picture1 = place(new QFrame(this), "Picture1", twips(120, 120, 3735, 2715));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    Picture1->setFocusPolicy(Qt::TabFocus);
    auto* picture = new QLabel(Picture1);
    picture->setPixmap(pngPicture(QStringLiteral(":/picture.png")));
    picture->setGeometry(Picture1->contentsRect());
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label1 =
        label(Picture1, "Label1", QStringLiteral("Czy wiesz że ..."), twips(540, 180, 2655, 255));
    QFont heading(QStringLiteral("MS Sans Serif"));
    heading.setStyleHint(QFont::SansSerif);
    heading.setPointSizeF(8.25);
    heading.setBold(true);
    Label1->setFont(heading);

    Tipsy = label(Picture1, "Tipsy", QString(), twips(180, 840, 3255, 1635));
    Tipsy->setWordWrap(true);
    Tipsy->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOK =
        place(new QPushButton(QStringLiteral("OK"), this), "cmdOK", twips(4080, 120, 1215, 375));
    cmdOK->setDefault(true);
    cmdNextTip = place(new QPushButton(QStringLiteral("&Następny"), this), "cmdNextTip",
                       twips(4080, 600, 1215, 375));
    Command1 = place(new QPushButton(QStringLiteral("&Poprzedni"), this), "Command1",
                     twips(4080, 1080, 1215, 375));
    Command2 = place(new QPushButton(QStringLiteral("&Losowa"), this), "Command2",
                     twips(4080, 1560, 1215, 375));
    Check1 = place(new QCheckBox(QStringLiteral("Pokazuj Tomvir"), this), "Check1",
                   twips(120, 3000, 2055, 255));

    Label3 = label(this, "Label3", QStringLiteral("22"), twips(4320, 3120, 375, 255));
    Label4 = label(this, "Label4", QStringLiteral("z"), twips(4680, 3120, 255, 255));
    Label5 = label(this, "Label5", QStringLiteral("22"), twips(5040, 3120, 375, 255));

    Picture1->setAccessibleName(QStringLiteral("Porada"));
    Label3->setAccessibleName(QStringLiteral("Numer porady"));
    Label5->setAccessibleName(QStringLiteral("Liczba porad"));
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{cmdOK, cmdNextTip, Command1, Command2, Check1})
        button->setAccessibleName(button->text().remove(u'&'));
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, &frmTip::copyTip);

    setTabOrder(cmdOK, Picture1);
    setTabOrder(Picture1, cmdNextTip);
    setTabOrder(cmdNextTip, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Check1);
    cmdOK->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::showNextTip);
    connect(Command1, &QPushButton::clicked, this, &frmTip::showPreviousTip);
    connect(Command2, &QPushButton::clicked, this, &frmTip::showRandomTip);
    connect(Check1, &QCheckBox::clicked, this, &frmTip::storeShowAtStart);
}

bool frmTip::Form_Load()
{
    return RunTimeErrorReport::guard([this] {
        m_deck.seedFromTimeOfDay();
        centreOnScreen();
        ProgramFolder::switchTo(m_programFolder);
        restoreShowAtStart();
        m_deck.load();
        m_deck.pick();
        showTip();
    });
}

void frmTip::centreOnScreen()
{
    if (!screen())
        return;
    const QRect area = screen()->geometry();
    move(area.x() + area.width() / 2 - frameGeometry().width() / 2,
         area.y() + area.height() / 2 - frameGeometry().height() / 2);
}

void frmTip::restoreShowAtStart()
{
    std::optional<ShowAtStartSetting::Stored> stored;
    try {
        stored = ShowAtStartSetting::read();
    } catch (const RuntimeError& error) {
        showWarning(error.message());
    }
    if (!stored || stored->state == 0)
        return;
    // Greyed is a state only a file can give; a click leaves it for good.
    Check1->setTristate(stored->state == 2);
    Check1->setCheckState(stored->state == 2 ? Qt::PartiallyChecked : Qt::Checked);
    // Setting the box from the program counts as a click on it and stores the state
    // back. Where the file holds that record already, rewriting it (a new file, a sync
    // and a rename, half a millisecond here) would change nothing at every start. The
    // file holds that state either way, so a folder that cannot be written loses
    // nothing here and is not worth a message at every start.
    if (stored->asStoreWritesIt)
        return;
    try {
        storeState();
    } catch (const RuntimeError&) {
    }
}

void frmTip::storeShowAtStart()
{
    try {
        storeState();
    } catch (const RuntimeError& error) {
        showWarning(error.message());
    }
}

void frmTip::storeState()
{
    if (Check1->checkState() != Qt::PartiallyChecked)
        Check1->setTristate(false);
    ProgramFolder::switchTo(m_programFolder);
    ShowAtStartSetting::store(checkBoxValue(Check1->checkState()));
}

void frmTip::showWarning(const QString& message)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void frmTip::showNextTip()
{
    RunTimeErrorReport::guard([this] {
        m_deck.next();
        showTip();
    });
}

void frmTip::showPreviousTip()
{
    RunTimeErrorReport::guard([this] {
        m_deck.previous();
        showTip();
    });
}

void frmTip::showRandomTip()
{
    RunTimeErrorReport::guard([this] {
        m_deck.random();
        showTip();
    });
}

void frmTip::showTip()
{
    const TipDeck::Texts texts = m_deck.ShowTip();
    const QString shown = texts.tip.left(shownTipLength);
    Tipsy->setText(shown);
    Label3->setText(texts.number);
    Label5->setText(texts.count);

    // A tip cut at the field's lower edge can still be read whole in its tooltip. A
    // tooltip reads markup into any text that looks like it: a tip is shown as written.
    const bool cut = Tipsy->heightForWidth(Tipsy->width()) > Tipsy->height();
    Tipsy->setToolTip(cut ? Qt::convertFromPlainText(shown) : QString());

    // Screen readers read the tip field by its name: give it the new tip and say so.
    Tipsy->setAccessibleName(shown);
    QAccessibleEvent changed(Tipsy, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void frmTip::copyTip()
{
    QGuiApplication::clipboard()->setText(m_deck.ShowTip().tip);
}

void frmTip::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The window keeps its size whatever tries to change it.
    if (size() != innerSize)
        resize(innerSize);
}
