// SPDX-License-Identifier: MIT
#pragma once

#include "TipModel.h"

#include <QAbstractProxyModel>
#include <QString>
#include <vector>

// The tips that hold a text, in their order in the list: a view of the list's model
// that the list box always shows, without copying a tip; with no text, every tip.
// Case and diacritics do not count. Every row maps back to its tip in the whole list.
// Tips added, removed, moved or changed come and go as rows of their own, so that a
// view keeps its place and its selection through them.
class TipFilter : public QAbstractProxyModel {
    Q_OBJECT

public:
    enum Role {
        // On every row, the text being found, folded as finding compares it; empty while
        // every tip is shown.
        FoundTextRole = TipModel::BeyondViewerRole + 1,
    };

    explicit TipFilter(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;

    // Makes every tip's folded text and keeps it up to date from here on, so that the
    // keys typed afterwards find at once. Rows are not dragged while finding: the order
    // is the whole list's.
    void prepare();
    // Shows every tip again and lets go of the folded text.
    void showAll();
    // Shows only the tips that hold the text; every tip for an empty one. The rows a view
    // holds on to stay on their tips, where those are still shown.
    void setText(const QString& text);
    // How many tips the whole list has.
    int total() const;
    // The text being found, folded as finding compares it; empty while every tip is shown.
    const QString& foundText() const { return m_foldedText; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private slots:
    void tipsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles);
    void tipsToBeInserted(const QModelIndex& parent, int first, int last);
    void tipsInserted(const QModelIndex& parent, int first, int last);
    void tipsToBeRemoved(const QModelIndex& parent, int first, int last);
    void tipsRemoved(const QModelIndex& parent, int first, int last);
    void tipsToBeMoved(const QModelIndex& parent, int first, int last, const QModelIndex& to,
                       int before);
    void tipsMoved(const QModelIndex& parent, int first, int last, const QModelIndex& to,
                   int before);
    void tipsToBeReset();
    void tipsReset();

private:
    bool showsAll() const { return m_foldedText.isEmpty(); }
    int shownCount() const { return showsAll() ? m_count : int(m_rows.size()); }
    QString tipText(int row) const;
    // Every tip's folded text, one after another, each ended by a character a typed
    // text cannot hold, so that a text found in it lies in one tip.
    void foldTips();
    // The folded text of those tips, each ended as in the whole.
    QString foldedTips(int first, int last) const;
    bool holdsText(int row) const;
    // Where the first found tip at or after that row of the whole list is shown.
    int shownAtOrAfter(int row) const;
    void refilter(bool narrowing);

    QString m_text;
    QString m_foldedText;
    bool m_finding = false;
    // The tips of the whole list as the last change left them.
    int m_count = 0;
    // The rows of the whole list that are found, in order, while a text is set.
    std::vector<int> m_rows;
    QString m_folded;
    // Where each tip's folded text starts in m_folded, and one more for the end.
    std::vector<qsizetype> m_starts;
    // Whether the change under way has been told to the views as one of rows.
    bool m_toldInsertion = false;
    bool m_toldRemoval = false;
    bool m_toldMove = false;
    // The found rows the removal under way takes, as places in m_rows.
    int m_removedFrom = 0;
    int m_removedTo = 0;
};
