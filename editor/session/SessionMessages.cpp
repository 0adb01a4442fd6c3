// SPDX-License-Identifier: MIT
#include "SessionMessages.h"

#include "PolishCount.h"
#include "QuotedName.h"
#include "ViewerLimit.h"

#include <QStringList>
#include <algorithm>

// The failure text goes on a line of its own after the fixed first line, exactly as given; nothing
// follows it.
QString SessionMessages::failedImport(const QString& failure)
{
    return QStringLiteral("Nie udało się zaimportować porad.\n%1").arg(failure);
}

// QuotedName::of is applied here and in every other message that names a file, so file names look
// the same in all of them.
QString SessionMessages::noTips(const QString& name)
{
    return QStringLiteral("W pliku %1 nie ma porad.").arg(QuotedName::of(name));
}

// holding lists rows of the file counted from 0, and count is the number of tips in the file. Only
// the first few rows are named; the rest are summed up as a count.
QString SessionMessages::unstorableQuestion(const QString& name, const QString& characters,
                                            const QList<qsizetype>& holding, qsizetype count)
{
    // A few numbers say which tips; a long list of them says nothing more.
    constexpr qsizetype named = 5;
    QStringList numbers;
    // std::min covers short lists: with two rows held, only those two are numbered, and nothing is
    // read past the end of holding.
    for (qsizetype i = 0; i < std::min(named, holding.size()); ++i)
        numbers << QString::number(holding.at(i) + 1);
    QString which = numbers.join(QStringLiteral(", "));
    // Example: holding 0, 3, 7, 8, 10, 12, 15 gives "1, 4, 8, 9, 11", and others = 7 − 5 = 2, so
    // PolishCount::written(2) follows with the form that count picks. With five rows or fewer,
    // others is not positive and nothing is added.
    if (const qsizetype others = holding.size() - named; others > 0)
        which += QStringLiteral(" i %1 %2")
                     .arg(PolishCount::written(others),
                          PolishCount::form(others, QStringLiteral("inna"), QStringLiteral("inne"),
                                            QStringLiteral("innych")));
    // The characters string is inserted as it was passed in; how its characters are separated is
    // left to the caller.
    return QStringLiteral("Niektórych znaków z pliku %1 nie da się zapisać w pliku porad: %2\n"
                          "Mają je porady nr %3 (z %4 w tym pliku). Po imporcie te znaki "
                          "zostaną zapisane jako „?”; pozostałe porady zostaną zaimportowane "
                          "bez zmian.")
        .arg(QuotedName::of(name), characters, which, PolishCount::written(count));
}

QString SessionMessages::declined(const QString& name)
{
    return QStringLiteral("Nie zaimportowano porad z pliku %1.").arg(QuotedName::of(name));
}

// Each count picks its own words. count picks the noun after "z %2". repeated picks the verb, and
// on its own decides the pronoun, which is singular only for exactly one.
QString SessionMessages::repeatedQuestion(const QString& name, qsizetype repeated, qsizetype count)
{
    return QStringLiteral("%1 z %2 %3 z pliku %4 %5 już na liście. Pominąć %6 w imporcie?")
        .arg(PolishCount::written(repeated), PolishCount::written(count),
             PolishCount::form(count, QStringLiteral("porady"), QStringLiteral("porad"),
                               QStringLiteral("porad")),
             QuotedName::of(name),
             PolishCount::form(repeated, QStringLiteral("jest"), QStringLiteral("są"),
                               QStringLiteral("jest")),
             repeated == 1 ? QStringLiteral("ją") : QStringLiteral("je"));
}

QString SessionMessages::allRepeated(const QString& name)
{
    return QStringLiteral("Nie zaimportowano porad z pliku %1: wszystkie już są na liście.")
        .arg(QuotedName::of(name));
}

// row is the 0-based row that the first imported tip now holds.
QString SessionMessages::imported(qsizetype count, const QString& name, int row)
{
    // Example: count 3 at row 4 gives places 5–7 (row + 1 to row + count). Count 1 at row 4 gives
    // place 5 on its own, with singular wording.
    const QString where =
        count == 1
            ? QStringLiteral("jest teraz na miejscu nr %1").arg(PolishCount::written(row + 1))
            : QStringLiteral("są teraz na miejscach nr %1–%2")
                  .arg(PolishCount::written(row + 1), PolishCount::written(row + count));
    return QStringLiteral("Zaimportowano %1 %2 z pliku %3; %4.")
        .arg(PolishCount::written(count),
             PolishCount::form(count, QStringLiteral("poradę"), QStringLiteral("porady"),
                               QStringLiteral("porad")),
             QuotedName::of(name), where);
}

QString SessionMessages::skippedRepeated(qsizetype count)
{
    // Each form carries its own relative clause, so the verb agrees with the noun form that the
    // count picks.
    return QStringLiteral("Pominięto %1 %2 już na liście.")
        .arg(PolishCount::written(count),
             PolishCount::form(count, QStringLiteral("poradę, która była"),
                               QStringLiteral("porady, które były"),
                               QStringLiteral("porad, które były")));
}

// The order matters. Lines in two encodings are reported first, then ISO-8859-2 whether or not it
// was guessed, and only then a guessed encoding. A known, unguessed UTF-8 or Windows-1250 file
// gives an empty string.
QString SessionMessages::encoding(const TextTips::Read& read)
{
    if (read.partlyUtf8)
        return QStringLiteral("Nie wszystkie wiersze pliku były w UTF-8: pozostałe odczytano "
                              "w stronie kodowej Windows-1250.");
    // The older code page is never what a file of today is taken to be in: always said.
    if (read.encoding == TextEncoding::Encoding::Iso8859_2)
        return QStringLiteral("Plik odczytano w kodowaniu ISO-8859-2.");
    if (!read.encodingGuessed)
        return QString();
    switch (read.encoding) {
    // ISO-8859-2 has already returned above, so this case only falls through to the empty result.
    case TextEncoding::Encoding::Iso8859_2:
        break;
    case TextEncoding::Encoding::Windows1250:
        return QStringLiteral("Plik odczytano w stronie kodowej Windows-1250.");
    case TextEncoding::Encoding::Utf8:
        return QStringLiteral("Plik odczytano w kodowaniu UTF-8.");
    }
    return QString();
}

QString SessionMessages::exportRefused(const QString& refusal)
{
    return QStringLiteral("Nie udało się wyeksportować porad.\n%1 Wybierz inny plik.").arg(refusal);
}

QString SessionMessages::failedExport(const QString& failure)
{
    return QStringLiteral("Nie udało się wyeksportować porad.\n%1").arg(failure);
}

QString SessionMessages::exported(const QString& name)
{
    return QStringLiteral("Zapisano listę porad w pliku %1.").arg(QuotedName::of(name));
}

QString SessionMessages::deleted(int row)
{
    return QStringLiteral("Usunięto poradę nr %1.").arg(PolishCount::written(row + 1));
}

QString SessionMessages::cleared(qsizetype count)
{
    return QStringLiteral("Wyczyszczono listę: usunięto %1 %2.")
        .arg(PolishCount::written(count),
             PolishCount::form(count, QStringLiteral("poradę"), QStringLiteral("porady"),
                               QStringLiteral("porad")));
}

// Both rows are 0-based. A move from row 0 to row 2 is told as tip 1 moved to place 3.
QString SessionMessages::moved(int from, int to)
{
    return QStringLiteral("Przeniesiono poradę nr %1 na miejsce nr %2.")
        .arg(PolishCount::written(from + 1), PolishCount::written(to + 1));
}

// No list length is given here: the message always speaks of the first ViewerLimit::tips tips.
QString SessionMessages::viewersTipsMovedToEnd()
{
    return QStringLiteral("Pierwsze %1 porad przeniesiono na koniec listy: przeglądarka porad "
                          "pokaże teraz kolejne.")
        .arg(ViewerLimit::tips);
}

QString SessionMessages::addedBeyondViewer(int row)
{
    return QStringLiteral("Dodano poradę nr %1.").arg(PolishCount::written(row + 1));
}

QString SessionMessages::beyondViewer(qsizetype count)
{
    // Example: when count equals the limit, beyond is 0 and the empty string means the viewer
    // shows every tip. One tip more gives beyond 1 and the singular form.
    const qsizetype beyond = count - ViewerLimit::tips;
    if (beyond <= 0)
        return QString();
    return QStringLiteral("Przeglądarka porad pokaże tylko pierwsze %1 porad, a %2 %3 nie.")
        .arg(QString::number(ViewerLimit::tips), PolishCount::written(beyond),
             PolishCount::form(beyond, QStringLiteral("dalszej"), QStringLiteral("dalszych"),
                               QStringLiteral("dalszych")));
}
