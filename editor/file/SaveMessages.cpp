// SPDX-License-Identifier: MIT
#include "SaveMessages.h"

#include "DataFileNames.h"
#include "DataMessages.h"
#include "QuotedName.h"

#include <QStringList>

// Reason::None has no clause: the switch breaks out and the method returns an empty QString, as it
// does for any value no case names.
QString SaveMessages::cause(SavePolicy::Reason reason)
{
    switch (reason) {
    case SavePolicy::Reason::NotReadWhole:
        return QStringLiteral("plik %1 nie został wczytany w całości przy starcie")
            .arg(QuotedName::of(DataFileNames::tips));
    case SavePolicy::Reason::ChangedSince:
        return QStringLiteral("plik %1 zmienił się od chwili wczytania")
            .arg(QuotedName::of(DataFileNames::tips));
    case SavePolicy::Reason::LosesCharacters:
        return QStringLiteral("plik %1 ma znaki, których nie da się zapisać w kodowaniu "
                              "Windows-1250")
            .arg(QuotedName::of(DataFileNames::tips));
    case SavePolicy::Reason::WriteProtected:
        return QStringLiteral("plik %1 jest chroniony przed zapisem")
            .arg(QuotedName::of(DataFileNames::tips));
    case SavePolicy::Reason::ForeignLink:
        return QStringLiteral("plik %1 jest dowiązaniem symbolicznym innego użytkownika")
            .arg(QuotedName::of(DataFileNames::tips));
    case SavePolicy::Reason::None:
        break;
    }
    return QString();
}

// Turns a failure's sentence into a clause that follows a colon, as in leftUnsaved(), which adds
// its own full stop. For "Brak pamięci." one trailing full stop is chopped and the first letter
// lowered, giving "brak pamięci". The rest of the text is left as it is.
QString SaveMessages::cause(const QString& failure)
{
    QString clause = failure;
    if (clause.endsWith(u'.'))
        clause.chop(1);
    // An empty failure stays empty; only index 0 is lowered, so an empty string must not reach it.
    if (!clause.isEmpty())
        clause[0] = clause.at(0).toLower();
    return clause;
}

// Gives the same message as noMemory(), but as a clause for leftUnsaved() rather than a sentence
// of its own.
QString SaveMessages::outOfMemory()
{
    return cause(QString::fromUtf8(DataMessages::outOfMemory));
}

QString SaveMessages::noMemory()
{
    return QString::fromUtf8(DataMessages::outOfMemory);
}

// Both values are filled in by one arg() call, in a single pass. A file name that itself holds
// "%1" is therefore not substituted again.
QString SaveMessages::textAfterClosingQuote(qint64 line)
{
    return QStringLiteral("Wiersz %1 pliku %2 ma po cudzysłowie zamykającym tekst, którego "
                          "edytor nie zachowa.")
        .arg(QString::number(line), QuotedName::of(DataFileNames::tips));
}

// Paragraphs keep a fixed order: load problem, encoding, recovered, offer. They are joined by a
// blank line, so with only an encoding and an offer the result is "encoding\n\noffer". With every
// part absent, and offer empty, nullopt tells the caller there is nothing to show.
std::optional<QString> SaveMessages::atStart(const std::optional<QString>& loadProblem,
                                             const std::optional<QString>& encoding,
                                             const std::optional<QString>& recovered,
                                             const QString& offer)
{
    QStringList notices;
    // Only the load problem gets a heading sentence; the other notices arrive as finished text.
    if (loadProblem)
        notices
            << QStringLiteral("Nie udało się wczytać w całości listy porad.\n%1").arg(*loadProblem);
    if (encoding)
        notices << *encoding;
    if (recovered)
        notices << *recovered;
    // offer is a plain QString, so the empty string stands for "no offer".
    if (!offer.isEmpty())
        notices << offer;
    if (notices.isEmpty())
        return std::nullopt;
    return notices.join(QStringLiteral("\n\n"));
}

QString SaveMessages::replaceQuestion(SavePolicy::Reason reason,
                                      const std::optional<QString>& loadProblem, bool changedSince,
                                      const QString& lostCharacters)
{
    // The tails are built inside out. alsoLost ends alsoChanged, and alsoChanged ends
    // alsoNotReadWhole. The extra paragraphs therefore always read not-read-whole, changed, lost.
    // Each tail is dropped where its matter is already the question's own reason.
    const QString file = QuotedName::of(DataFileNames::tips);
    // The file's guard is named first; what the start could not read, what someone
    // wrote since, and the characters that become "?" are lost all the same.
    const QString alsoLost =
        !lostCharacters.isEmpty() && reason != SavePolicy::Reason::LosesCharacters
            ? QStringLiteral("\n\nPonadto tych znaków wczytanych z pliku nie da się zapisać w "
                             "kodowaniu Windows-1250, zostaną zapisane jako „?”:\n%1")
                  .arg(lostCharacters)
            : QString();
    const QString alsoChanged =
        (changedSince && reason != SavePolicy::Reason::ChangedSince
             ? QStringLiteral("\n\nPonadto plik zmienił się od chwili, gdy edytor go wczytał lub "
                              "zapisał (może zapisał go inny edytor porad): zastąpienie go usunie "
                              "te zmiany.")
             : QString()) +
        alsoLost;
    const QString alsoNotReadWhole =
        (loadProblem ? QStringLiteral("\n\nPonadto plik nie został wczytany w całości przy "
                                      "starcie:\n%1")
                           .arg(*loadProblem)
                     : QString()) +
        alsoChanged;
    // The two guards carry every tail, since decide() names a guard before any other reason.
    if (reason == SavePolicy::Reason::WriteProtected)
        return QStringLiteral("Plik %1 jest chroniony przed zapisem: jego uprawnienia nie "
                              "pozwalają go zmieniać albo ma atrybut niezmienności lub tylko "
                              "dopisywania.%2\n\n"
                              "Zastąpić go mimo to listą porad z edytora? Nowy plik zachowa "
                              "uprawnienia starego, także ochronę przed zapisem.")
            .arg(file, alsoNotReadWhole);
    if (reason == SavePolicy::Reason::ForeignLink)
        return QStringLiteral("Plik %1 jest dowiązaniem symbolicznym, które utworzył inny "
                              "użytkownik: edytor nie zapisuje porad przez cudze dowiązania.%2\n\n"
                              "Zastąpić samo dowiązanie plikiem z listą porad z edytora? Plik, do "
                              "którego ono prowadzi, pozostanie bez zmian.")
            .arg(file, alsoNotReadWhole);
    // Here the load problem sits in the body itself, so only alsoChanged follows it; value_or
    // guards a reason given without a loadProblem.
    if (reason == SavePolicy::Reason::NotReadWhole)
        return QStringLiteral("Plik %1 nie został wczytany w całości przy starcie:\n%2%3\n\n"
                              "Zastąpić go listą porad z edytora?")
            .arg(file, loadProblem.value_or(QString()), alsoChanged);
    // This question has no tails. decide() picks LosesCharacters only when the file was read whole
    // and has not changed, and the characters are already listed in the body.
    if (reason == SavePolicy::Reason::LosesCharacters)
        return QStringLiteral("Plik %1 jest zapisany w kodowaniu UTF-8 i ma znaki, których nie "
                              "da się zapisać w kodowaniu Windows-1250, w którym edytor zapisuje "
                              "listę porad:\n%2\n\n"
                              "Zastąpić go mimo to listą porad z edytora? Te znaki zostaną w nim "
                              "zapisane jako „?”; bez zapisu plik zachowa je bez zmian.")
            .arg(file, lostCharacters);
    // Every reason not tested above, ChangedSince among them, gets this question with only
    // alsoLost after it.
    return QStringLiteral("Plik %1 zmienił się od chwili, gdy edytor go wczytał lub zapisał "
                          "(może zapisał go inny edytor porad albo ktoś zmienił go ręcznie).%2\n\n"
                          "Zastąpić go listą porad z tego edytora?")
        .arg(file, alsoLost);
}

QString SaveMessages::saved()
{
    return QStringLiteral("Zapisano listę porad w pliku %1.")
        .arg(QuotedName::of(DataFileNames::tips));
}

QString SaveMessages::endedOnError()
{
    return QStringLiteral("program kończy pracę po błędzie wykonania");
}

QString SaveMessages::endedOffTheWindowThread()
{
    return QStringLiteral("program kończył pracę poza wątkiem okna");
}

// When count is 1, the question points back to a file named elsewhere and name goes unused. Any
// other count, 0 included, names the newest list.
QString SaveMessages::importKeptList(const QString& name, qsizetype count)
{
    const QString undo = QStringLiteral("Polecenie „Cofnij” (Ctrl+Z) usunie je z niej.");
    if (count == 1)
        return QStringLiteral("Zaimportować porady z tego pliku do listy w edytorze? %1").arg(undo);
    return QStringLiteral("Zaimportować porady z najnowszego z nich, %1, do listy w edytorze? %2")
        .arg(QuotedName::of(name), undo);
}

// Takes the failure as a whole sentence, unlike leftUnsaved(), which takes a clause.
QString SaveMessages::failedSave(const QString& failure)
{
    return QStringLiteral("Nie zapisano porad.\n%1\n\nPlik pozostał bez zmian.").arg(failure);
}

// With unstorable empty only the first sentence is returned, so no "?" notice appears.
QString SaveMessages::storedInWindows1250(const QString& unstorable)
{
    QString text = QStringLiteral("Plik %1 jest zapisany w kodowaniu UTF-8. Edytor zapisze go "
                                  "w kodowaniu Windows-1250, jak zawsze zapisuje listę porad.")
                       .arg(QuotedName::of(DataFileNames::tips));
    if (!unstorable.isEmpty())
        text += QStringLiteral(" Tych znaków nie da się w nim zapisać, zostaną zapisane jako "
                               "„?”:\n%1")
                    .arg(unstorable);
    return text;
}

QString SaveMessages::partlyUtf8()
{
    return QStringLiteral("Plik %1 zaczyna się jak tekst w kodowaniu UTF-8, ale dalej nim nie "
                          "jest: część jego liter może być odczytana błędnie.")
        .arg(QuotedName::of(DataFileNames::tips));
}

// cause is expected in clause form, from either cause() overload, because a full stop follows it
// here.
QString SaveMessages::leftUnsaved(const QString& cause, const std::optional<QString>& keptIn,
                                  const QString& keepFailure)
{
    QString line = QStringLiteral("Nie zapisano porad: %1. Plik %2 pozostał bez zmian.")
                       .arg(cause, QuotedName::of(DataFileNames::tips));
    // keptIn takes precedence: keepFailure is shown only where nothing was kept. Where both are
    // absent, the line ends after the file is said to be unchanged. keepFailure keeps its own
    // ending, since no full stop is added after it.
    if (keptIn)
        line += QStringLiteral(" Listę porad z edytora zachowano w pliku %1.")
                    .arg(QuotedName::of(*keptIn));
    else if (!keepFailure.isEmpty())
        line += QStringLiteral(" Nie udało się też zachować listy porad z edytora: %1")
                    .arg(keepFailure);
    return line;
}
