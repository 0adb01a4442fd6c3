// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <vector>

// Which tips brought in the list holds already, text for text. Each side is looked at
// once, and only the smaller one is kept in a table: the time grows with the number of
// tips, never with its square.
class RepeatedTips {
public:
    RepeatedTips(const QStringList& list, const QStringList& incoming);

    // How many of the tips brought in the list holds.
    qsizetype count() const { return m_count; }
    // The tips brought in that the list does not hold, in their order.
    QStringList others() const;

private:
    QStringList m_incoming;
    std::vector<bool> m_repeated;
    qsizetype m_count = 0;
};
