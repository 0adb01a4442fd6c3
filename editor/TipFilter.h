// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractProxyModel>
#include <QStringList>
#include <vector>

// The tips that hold a text, in their order in the list: a view of the list's model
// that finding shows, without copying a tip. Case and diacritics do not count.
// Every row maps back to its tip in the whole list.
class TipFilter : public QAbstractProxyModel {
    Q_OBJECT

public:
    explicit TipFilter(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;

    // Shows only the tips that hold the text; every tip for an empty one.
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    // How many tips the whole list has.
    int total() const;

    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Rows are not dropped onto here: the whole list's order is moved in the whole list.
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
    // The folded text of every tip, made when first needed and then kept.
    const QStringList& foldedTips();
    // The rows among the candidates whose tips hold the folded text.
    void refilter(bool narrowing);

    QString m_text;
    QString m_foldedText;
    std::vector<int> m_rows;
    QStringList m_folded;
    bool m_foldedKnown = false;
};
