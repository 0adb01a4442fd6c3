// SPDX-License-Identifier: MIT
#include "TipDelegate.h"
#include "ApplicationLook.h"
#include "TipFilter.h"
#include "TipListView.h"
#include "TipModel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QProxyStyle>
#include <QPushButton>
#include <QStringListModel>
#include <QStyleOptionViewItem>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The rows as the style draws them each time, for comparison.
class StyleDrawnTips : public TipDelegate {
public:
    using TipDelegate::TipDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
    }
};

// Two lists of the same tips in one window, one drawn by the delegate, one by the style
// alone, and a button to take the focus.
class TipDelegateTest : public ::testing::Test {
protected:
    TipDelegateTest()
    {
        m_tips.setStringList({
            "Program zevodu pokazuje przy każdym uruchomieniu jedną poradę wybraną losowo.",
            "Krótka.",
            "",
            "Złamana\r\nlinia\tz tabulatorem i bardzo długim dalszym ciągiem, który się nie "
            "zmieści",
            "Zażółć gęślą jaźń. ZAŻÓŁĆ GĘŚLĄ JAŹŃ. „Cytat” — i… dalej, dalej, dalej.",
            "שלום עולם, a potem po polsku: porada zapisana od prawej do lewej",
            "Ostatnia porada, częściowo widoczna na dole listy albo poza nią.",
        });
        auto* layout = new QHBoxLayout(&m_window);
        for (int i = 0; i < 2; ++i) {
            m_lists[i] = new TipListView(&m_window);
            m_lists[i]->setModel(&m_tips);
            m_lists[i]->setItemDelegate(i == 0 ? new TipDelegate(m_lists[i])
                                               : new StyleDrawnTips(m_lists[i]));
            m_lists[i]->setFixedSize(193, 98);
            layout->addWidget(m_lists[i]);
        }
        m_other = new QPushButton("Inny", &m_window);
        layout->addWidget(m_other);
        select(0);
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    void select(int row)
    {
        for (TipListView* list : m_lists)
            list->setCurrentIndex(m_tips.index(row));
    }
    void focusList()
    {
        QApplication::setActiveWindow(&m_window);
        m_lists[0]->setFocus();
    }
    // Both lists as they draw themselves now; the focus is the one list's in turn, as
    // each draws its focused row.
    std::array<QImage, 2> drawn()
    {
        std::array<QImage, 2> images;
        const bool focused = m_lists[0]->hasFocus();
        for (int i = 0; i < 2; ++i) {
            if (focused)
                m_lists[i]->setFocus();
            images[i] = m_lists[i]->viewport()->grab().toImage();
        }
        if (focused)
            m_lists[0]->setFocus();
        return images;
    }
    void expectTheSame(const char* when)
    {
        const auto [kept, styled] = drawn();
        ASSERT_FALSE(kept.isNull()) << when;
        EXPECT_EQ(kept, styled) << when;
    }

    QStringListModel m_tips;
    QWidget m_window;
    std::array<TipListView*, 2> m_lists{};
    QPushButton* m_other = nullptr;
};

TEST_F(TipDelegateTest, AKeptRowIsDrawnAsTheStyleDrawsItWhateverChanged)
{
    expectTheSame("at start, the window inactive");
    focusList();
    expectTheSame("the list focused in an active window");
    select(3);
    expectTheSame("another tip selected");
    m_other->setFocus();
    expectTheSame("the focus gone to a button");
    m_tips.setData(m_tips.index(1), "Poprawiona, teraz dłuższa niż wiersz listy, porada.");
    expectTheSame("a tip corrected");
    m_lists[0]->scrollToBottom();
    m_lists[1]->scrollToBottom();
    expectTheSame("scrolled to the bottom");
    m_window.setPalette(darkPalette());
    expectTheSame("under a dark palette");
    // A theme whose inactive colours differ from its active ones.
    QPalette apart = darkPalette();
    apart.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x99, 0x33, 0x33));
    apart.setColor(QPalette::Inactive, QPalette::Text, QColor(0x33, 0x99, 0x33));
    m_window.setPalette(apart);
    focusList();
    expectTheSame("active, with inactive colours of their own");
    QApplication::setActiveWindow(nullptr);
    expectTheSame("inactive, with inactive colours of their own");
    {
        ApplicationFont larger(14);
        expectTheSame("at a larger font");
    }
}

// Counts the rows the style draws.
class CountingStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_ItemViewItem)
            ++rows;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable int rows = 0;
};

// Rows past the viewer's hundred, drawn muted, are kept like the others.
TEST(TipDelegateKeeping, MutedRowsAreDrawnOnceAndKept)
{
    TipModel tips;
    QStringList texts;
    for (int i = 1; i <= 120; ++i)
        texts << QStringLiteral("porada %1").arg(i);
    tips.setStringList(texts);
    CountingStyle style; // a widget does not own the style it is given
    TipListView list;
    list.setStyle(&style);
    list.setModel(&tips);
    list.setItemDelegate(new TipDelegate(&list));
    list.setFixedSize(193, 98);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.scrollToBottom();
    list.viewport()->grab();
    ASSERT_GT(style.rows, 0);
    style.rows = 0;
    list.viewport()->grab();
    EXPECT_EQ(style.rows, 0);
}

// A list of tips through the finding's filter, drawn by the delegate, that says how it
// lays out a row.
class FoundTipsList : public TipListView {
public:
    FoundTipsList(const QStringList& tips, QStyle* style = nullptr)
    {
        if (style)
            setStyle(style);
        m_tips.setStringList(tips);
        m_filter.setSourceModel(&m_tips);
        setModel(&m_filter);
        setItemDelegate(m_delegate = new TipDelegate(this));
        // No row takes the focus frame or the selection by itself.
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(193, 98);
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }
    void find(const QString& text)
    {
        m_filter.prepare();
        m_filter.setText(text);
    }
    QStyleOptionViewItem rowOption(int row) const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(m_filter.index(row, 0));
        return option;
    }
    TipDelegate::Line line(int row) const
    {
        return m_delegate->shownLine(rowOption(row), m_filter.index(row, 0));
    }

    TipModel m_tips;
    TipFilter m_filter;
    TipDelegate* m_delegate = nullptr;
};

TEST(TipDelegateFinding, AFoundRowShowsItsMatchFromALittleBeforeIt)
{
    struct Case {
        QString tip;
        QString find;
        QString matched; // as the tip writes it
        bool cut;
    };
    const Case cases[] = {
        {"Program zevodu pokazuje przy każdym uruchomieniu jedną poradę wybraną losowo.", "losowo",
         "losowo", true},
        {"Przycisk „Usuń poradę” usuwa zaznaczoną poradę, a przycisk Czyść wszystkie PORADY "
         "naraz",
         "czysc", "Czyść", true},
        {"Złamana\r\nlinia, a dalej bardzo długi ciąg, który się nie zmieści, i żółw", "ZOLW",
         "żółw", true},
        // Past what a row lays out of a tip.
        {QString("Długi wstęp, ").repeated(183) + "i w ZAPAŁKI na końcu", "zapalki", "ZAPAŁKI",
         true},
        {"Krótka porada o kotach", "kot", "kot", false},
        {"Żółw na początku długiej porady, która się w wierszu nie zmieści", "zolw", "Żółw", false},
    };
    for (const Case& c : cases) {
        FoundTipsList list({c.tip});
        list.find(c.find);
        ASSERT_EQ(list.model()->rowCount(), 1) << c.find.toStdString();
        const TipDelegate::Line line = list.line(0);
        ASSERT_GE(line.match.start, 0) << c.find.toStdString();
        EXPECT_EQ(line.text.mid(line.match.start, line.match.length), c.matched)
            << c.find.toStdString();
        const QString tip = TipText::onOneLine(c.tip);
        if (c.cut) {
            EXPECT_TRUE(line.text.startsWith(u'…')) << line.text.toStdString();
            EXPECT_TRUE(tip.endsWith(line.text.mid(1))) << line.text.toStdString();
            // A few characters before the match, not the match alone.
            EXPECT_GT(line.match.start, 1) << line.text.toStdString();
            EXPECT_LE(line.match.start, 1 + 12) << line.text.toStdString();
        } else {
            EXPECT_EQ(line.text, tip);
        }
        // The whole match is in sight.
        EXPECT_LE(QFontMetrics(list.font())
                      .horizontalAdvance(line.text.left(line.match.start + line.match.length)),
                  list.viewport()->width())
            << line.text.toStdString();
    }
    // Without a find, a row is its tip on one line.
    FoundTipsList list({cases[0].tip});
    EXPECT_EQ(list.line(0).text, cases[0].tip);
    EXPECT_EQ(list.line(0).match.start, -1);
}

// The pixels of a row that are not its background, taken from its first pixel.
int ink(const QImage& row)
{
    const int ground = qGray(row.pixel(0, 0));
    int count = 0;
    for (int y = 0; y < row.height(); ++y) {
        for (int x = 0; x < row.width(); ++x)
            count += std::abs(qGray(row.pixel(x, y)) - ground) > 64;
    }
    return count;
}

TEST(TipDelegateFinding, TheMatchIsMarkedInLightAndDarkThemesSelectedOrNot)
{
    for (const QPalette& palette : {QApplication::palette(), darkPalette()}) {
        for (const bool selected : {false, true}) {
            const std::string when = std::string(palette == darkPalette() ? "dark" : "light") +
                                     (selected ? ", selected" : "");
            FoundTipsList list({"Kot i pies"});
            list.setPalette(palette);
            if (selected)
                list.selectionModel()->select(list.model()->index(0, 0),
                                              QItemSelectionModel::Select);
            const auto row = [&] {
                const QRect rect = list.visualRect(list.model()->index(0, 0));
                return list.viewport()->grab(rect).toImage();
            };
            const QImage plain = row();
            list.find("pies");
            if (selected)
                list.selectionModel()->select(list.model()->index(0, 0),
                                              QItemSelectionModel::Select);
            EXPECT_GT(ink(row()), ink(plain)) << when;
        }
    }
}

// A kept row is drawn anew when what it shows changes: the match, or the width.
TEST(TipDelegateKeeping, ARowIsDrawnAnewWhenTheMatchOrTheWidthChanges)
{
    CountingStyle style;
    // Rows wider than the list, which the found ones are cut to.
    FoundTipsList list({"Kot i pies, a dalej ciąg, który się w wierszu listy nie zmieści",
                        "Pies i kot, a dalej ciąg, który się w wierszu listy nie zmieści"},
                       &style);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"found", [&] { list.find("kot"); }},
        {"another match in the same rows", [&] { list.find("pies"); }},
        {"narrower",
         [&] {
             list.setFixedWidth(150);
             EXPECT_TRUE(QTest::qWaitFor([&] { return list.viewport()->width() < 150; }));
         }},
        {"no longer found", [&] { list.find(""); }},
    };
    list.viewport()->grab();
    for (const Step& step : steps) {
        style.rows = 0;
        step.change();
        QCoreApplication::processEvents();
        list.viewport()->grab();
        EXPECT_EQ(style.rows, 2) << step.what;
        style.rows = 0;
        list.viewport()->grab();
        EXPECT_EQ(style.rows, 0) << step.what << ", again";
    }
}

} // namespace
