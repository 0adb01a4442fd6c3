// SPDX-License-Identifier: MIT
#include "frmTip.h"

#include "DataFileNames.h"
#include "FixedWindow.h"
#include "PngPicture.h"
#include "ProgramFolder.h"
#include "RecoveryFolder.h"
#include "RuntimeErrorReport.h"
#include "SeededRandom.h"
#include "ShowAtStartSetting.h"
#include "ShownText.h"
#include "TipPicture.h"
#include "Twips.h"
#include "ViewerIcon.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolTip>

namespace {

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

// The panel is white whatever the theme, so its text is dark whatever the theme: a
// dark palette's light text would be unreadable on it.
void paintBlackOnWhite(QWidget* panel)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(text, Qt::black);
    panel->setPalette(palette);
}

// A tooltip lays out plain text on one line however long; as a paragraph that keeps
// the tip's own spaces and line breaks it wraps at a readable width.
QString wrappedToolTip(const QString& tip)
{
    return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(tip.toHtmlEscaped());
}

} // namespace

frmTip::frmTip(const FolderPath& programFolder, std::unique_ptr<RandomSource> random,
               TimeOfDay timeOfDay, std::unique_ptr<ViewerWarnings> warnings)
    : m_programFolder(programFolder)
    , m_random(random ? std::move(random) : std::make_unique<SeededRandom>())
    , m_warnings(warnings ? std::move(warnings) : std::make_unique<ViewerWarnings>())
    , m_deck(*m_random, std::move(timeOfDay))
{
    setObjectName(QStringLiteral("frmTip"));
    // A window of its own, not a dialog: window managers mark a dialog as transient for
    // a hidden leader, and some taskbars and window switchers leave such windows out.
    // QDialog still gives OK its Enter and Esc.
    FixedWindow::setUp(this, Qt::Window, QStringLiteral("Tomvir ..."), viewerIcon, 5415, 3420);
    createControls();
}

frmTip::~frmTip() = default;

void frmTip::createControls()
{
    Picture1 = place(new QFrame(this), "Picture1", twips(120, 120, 3735, 2715));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setAutoFillBackground(true);
    paintBlackOnWhite(Picture1);
    Picture1->setFocusPolicy(Qt::TabFocus);
    auto* picture = new QLabel(Picture1);
    picture->setPixmap(scaledPicture(tipPicture, twipsScale()));
    picture->setGeometry(Picture1->contentsRect());
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label1 =
        label(Picture1, "Label1", QStringLiteral("Czy wiesz że ..."), twips(540, 180, 2655, 255));
    QFont heading(QStringLiteral("MS Sans Serif"));
    heading.setStyleHint(QFont::SansSerif);
    // Its size is in points as the layout's is in twips: it grows with the layout.
    heading.setPointSizeF(8.25 * twipsScale());
    heading.setBold(true);
    Label1->setFont(heading);

    Tipsy = label(Picture1, "Tipsy", QString(), twips(180, 840, 3255, 1635));
    Tipsy->setWordWrap(true);
    Tipsy->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Tipsy->installEventFilter(this);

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
    // The arrows step as the buttons do, whichever control has the focus: a click, so
    // that they run exactly what the buttons run.
    auto* next = new QShortcut(QKeySequence(Qt::Key_Right), this);
    connect(next, &QShortcut::activated, cmdNextTip, &QAbstractButton::click);
    auto* previous = new QShortcut(QKeySequence(Qt::Key_Left), this);
    connect(previous, &QShortcut::activated, Command1, &QAbstractButton::click);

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
    return RuntimeErrorReport::guard([this] {
        m_deck.seedFromTimeOfDay();
        FixedWindow::centreOnScreen(this);
        if (const auto interrupted =
                RecoveryFolder(m_programFolder.path()).interruptedWritesNotice())
            m_warnings->showWarning(this, *interrupted);
        restoreShowAtStart();
        RecordReader tips = m_programFolder.reader(DataFileNames::tips);
        m_deck.load(tips, ShownText::limit);
        m_deck.pick();
        ShowTip();
    });
}

void frmTip::restoreShowAtStart()
{
    std::optional<ShowAtStartSetting::Stored> stored;
    try {
        stored = ShowAtStartSetting::read(m_programFolder);
    } catch (const RuntimeError& error) {
        m_warnings->showWarning(this, error.message());
    }
    if (!stored || stored->state == 0)
        return;
    showState(stored->state);
    // Setting the box from the program counts as a click on it and stores the state
    // back. Where the file holds that record already, rewriting it (a new file, a sync
    // and a rename) would change nothing at every start. The file holds that state
    // either way, so a folder that cannot be written loses nothing here and is not
    // worth a message at every start.
    if (stored->asStoreWritesIt)
        return;
    try {
        storeState();
    } catch (const RuntimeError&) {
    }
}

void frmTip::storeShowAtStart()
{
    RuntimeErrorReport::guard([this] {
        try {
            storeState();
        } catch (const RuntimeError& error) {
            // The box never claims a state that the file does not hold.
            showStoredState();
            m_warnings->showWarning(this, error.message());
        }
    });
}

void frmTip::showStoredState()
{
    std::optional<ShowAtStartSetting::Stored> stored;
    try {
        stored = ShowAtStartSetting::read(m_programFolder);
    } catch (const RuntimeError&) {
        // Not a file at all: it holds no state, and the warning about it follows.
    }
    showState(stored ? stored->state : 0);
}

void frmTip::showState(int state)
{
    // Greyed is a state only a file can give; a click leaves it for good.
    Check1->setTristate(state == 2);
    Check1->setCheckState(state == 2   ? Qt::PartiallyChecked
                          : state == 1 ? Qt::Checked
                                       : Qt::Unchecked);
}

void frmTip::storeState()
{
    if (Check1->checkState() != Qt::PartiallyChecked)
        Check1->setTristate(false);
    ShowAtStartSetting::store(m_programFolder, checkBoxValue(Check1->checkState()));
}

void frmTip::showNextTip()
{
    RuntimeErrorReport::guard([this] {
        m_deck.next();
        ShowTip();
    });
}

void frmTip::showPreviousTip()
{
    RuntimeErrorReport::guard([this] {
        m_deck.previous();
        ShowTip();
    });
}

void frmTip::showRandomTip()
{
    RuntimeErrorReport::guard([this] {
        m_deck.random();
        ShowTip();
    });
}

void frmTip::ShowTip()
{
    const TipDeck::Texts texts = m_deck.texts();
    // The deck keeps only the part of a tip that is shown.
    const QString& shown = texts.tip;
    Tipsy->setText(shown);
    Label3->setText(texts.number);
    Label5->setText(texts.count);

    // Screen readers read the tip field by its name: give it the new tip and say so.
    Tipsy->setAccessibleName(shown);
    QAccessibleEvent changed(Tipsy, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

bool frmTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Tipsy || event->type() != QEvent::ToolTip)
        return QDialog::eventFilter(watched, event);
    const QPoint place = static_cast<QHelpEvent*>(event)->globalPos();
    RuntimeErrorReport::guard([this, &place] { showCutTipWhole(place); });
    return true;
}

void frmTip::showCutTipWhole(const QPoint& place)
{
    // Whether the field cuts the tip is asked only here: laying the tip out to know it
    // at every tip shown would do the work of its painting twice, for a tooltip most
    // tips never show.
    if (Tipsy->heightForWidth(Tipsy->width()) <= Tipsy->height()) {
        QToolTip::hideText();
        return;
    }
    // A tooltip reads markup into any text that looks like it: the tip goes in escaped.
    QToolTip::showText(place, wrappedToolTip(Tipsy->text()), Tipsy);
}

void frmTip::copyTip()
{
    RuntimeErrorReport::guard(
        [this] { QGuiApplication::clipboard()->setText(m_deck.texts().tip); });
}
