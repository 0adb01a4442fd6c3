// SPDX-License-Identifier: MIT
#include "TipDelegate.h"
#include "ApplicationLook.h"
#include "TipListView.h"
#include "TipModel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QProxyStyle>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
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

} // namespace
