// SPDX-License-Identifier: MIT
#include "SessionMessages.h"

#include "PolishCount.h"
#include "QuotedName.h"
#include "ViewerLimit.h"

#include <QStringList>
#include <algorithm>

QString SessionMessages::failedImport(const QString& failure)
{
    return QStringLiteral("Nie udało się zaimportować porad.\n%1").arg(failure);
}

QString SessionMessages::noTips(const QString& name)
{
    return QStringLiteral("W pliku %1 nie ma porad.").arg(QuotedName::of(name));
}

QString SessionMessages::unstorableQuestion(const QString& name, const QString& characters,
                                            const QList<qsizetype>& holding, qsizetype count)
{
    // A few numbers say which tips; a long list of them says nothing more.
    constexpr qsizetype named = 5;
    QStringList numbers;
    for (qsizetype i = 0; i < std::min(named, holding.size()); ++i)
        numbers << QString::number(holding.at(i) + 1);
    QString which = numbers.join(QStringLiteral(", "));
    if (holding.size() > named)
        which += QStringLiteral(" i %1 innych").arg(holding.size() - named);
    return QStringLiteral("Niektórych znaków z pliku %1 nie da się zapisać w pliku porad: %2\n"
                          "Mają je porady nr %3 (z %4 w tym pliku). Po imporcie te znaki "
                          "zostaną zapisane jako „?”; pozostałe porady zostaną zaimportowane "
                          "bez zmian.")
        .arg(QuotedName::of(name), characters, which, QString::number(count));
}

QString SessionMessages::declined(const QString& name)
{
    return QStringLiteral("Nie zaimportowano porad z pliku %1.").arg(QuotedName::of(name));
}

QString SessionMessages::imported(qsizetype count, const QString& name)
{
    return QStringLiteral("Zaimportowano %1 %2 z pliku %3.")
        .arg(QString::number(count),
             PolishCount::form(count, QStringLiteral("poradę"), QStringLiteral("porady"),
                               QStringLiteral("porad")),
             QuotedName::of(name));
}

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

QString SessionMessages::beyondViewer(int row)
{
    return QStringLiteral("Porada nr %1 nie pojawi się w przeglądarce porad, która pokazuje tylko "
                          "pierwsze %2. Zaznaczoną poradę przenosi na początek Ctrl+Home, "
                          "a o jeden wiersz wyżej Ctrl+↑.")
        .arg(QString::number(row + 1), QString::number(ViewerLimit::tips));
}
