// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractProxyModel>
#include <QString>
#include <vector>

class QStringListModel;

// The tips that hold a text, in their order in the list: a view of the list's model
// that finding shows, without copying a tip. Case and diacritics do not count.
// Every row maps back to its tip in the whole list.
class TipFilter : public QAbstractProxyModel {
    Q_OBJECT

public:
    explicit TipFilter(QObject* parent = nullptr);

    // The tips to find in; nothing for none. Their folded text is made here, so that
    // the keys typed afterwards find at once.
    void setSourceModel(QAbstractItemModel* model) override;

    // Shows only the tips that hold the text; every tip for an empty one.
    void setText(const QString& text);
    // How many tips the whole list has.
    int total() const;

    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Rows are not dragged from here: the order is the whole list's.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The rows were found anew, after every view of them was reset: a selection can
    // be made in them again.
    void refiltered();

private slots:
    void tipsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void rowsToChange();
    void rowsChanged();

private:
    QString tipText(int row) const;
    // Every tip's folded text, one after another, each ended by a character a typed
    // text cannot hold, so that a text found in it lies in one tip.
    void foldTips();
    bool holdsText(int row) const;
    void refilter(bool narrowing);
    void reset(bool narrowing);

    QString m_text;
    QString m_foldedText;
    std::vector<int> m_rows;
    QString m_folded;
    // Where each tip's folded text starts in m_folded, and one more for the end.
    std::vector<qsizetype> m_starts;
};
