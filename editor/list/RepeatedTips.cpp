// SPDX-License-Identifier: MIT
#include "RepeatedTips.h"

#include <QSet>
#include <QStringView>

namespace {

QSet<QStringView> tableOf(const QStringList& texts)
{
    QSet<QStringView> table;
    table.reserve(texts.size());
    for (const QString& text : texts)
        table.insert(text);
    return table;
}

} // namespace

RepeatedTips::RepeatedTips(const QStringList& list, const QStringList& incoming)
    : m_incoming(incoming)
    , m_repeated(size_t(incoming.size()), false)
{
    QSet<QStringView> held;
    if (list.size() <= incoming.size()) {
        held = tableOf(list);
    } else {
        // A few tips brought into a long list: the list's tips are only looked up.
        const QSet<QStringView> brought = tableOf(incoming);
        for (const QString& text : list) {
            if (brought.contains(text))
                held.insert(text);
            if (held.size() == brought.size())
                break;
        }
    }
    for (qsizetype i = 0; i < incoming.size(); ++i) {
        if (held.contains(incoming.at(i))) {
            m_repeated[size_t(i)] = true;
            ++m_count;
        }
    }
}

QStringList RepeatedTips::others() const
{
    QStringList others;
    others.reserve(m_incoming.size() - m_count);
    for (qsizetype i = 0; i < m_incoming.size(); ++i) {
        if (!m_repeated[size_t(i)])
            others << m_incoming.at(i);
    }
    return others;
}
