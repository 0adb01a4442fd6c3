// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

// Which form of a Polish noun goes with a number.
class PolishCount {
public:
    // True for a number ending in 2, 3 or 4 but not in 12, 13 or 14: "2 pliki",
    // "24 porady", where the rest but 1 take "5 plików", "12 porad".
    static constexpr bool isFew(qsizetype count)
    {
        const qsizetype ones = count % 10;
        const qsizetype tens = count % 100;
        return ones >= 2 && ones <= 4 && (tens < 12 || tens > 14);
    }
    // The form that goes with the number: "1 poradę", "3 porady", "5 porad".
    template <typename Noun>
    static constexpr Noun form(qsizetype count, Noun one, Noun few, Noun many)
    {
        return count == 1 ? one : isFew(count) ? few : many;
    }
    // The number as Polish text writes it: its thousands apart by a space that does not
    // break, from 1 000 on (the locale's own rule groups only from 10 000).
    static QString written(qsizetype number)
    {
        QString digits = QString::number(number);
        for (qsizetype at = digits.size() - 3; at > (number < 0 ? 1 : 0); at -= 3)
            digits.insert(at, QChar(0x00A0));
        return digits;
    }
};
