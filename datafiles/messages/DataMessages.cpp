// SPDX-License-Identifier: MIT
#include "DataMessages.h"

#include "PolishCount.h"
#include "QuotedName.h"

// The failure message goes in as %2 of the same multi-argument arg() call, which fills every
// marker in one pass, so a percent sign followed by a digit inside that message or the file name
// is never taken for a marker of this sentence.
QString DataMessages::oldBytesNotKept(const QString& fileName, const QString& failure)
{
    return QStringLiteral("Nie zapisano pliku %1: nie udało się najpierw zachować jego "
                          "poprzedniej treści. %2")
        .arg(QuotedName::of(fileName), failure);
}

QString DataMessages::oldBytesNotRestored(const QString& failure, const QString& copyPath)
{
    // The member call binds before the +, so arg() fills only the added sentence and the failure
    // text is joined as it is; the result reads as the failure's own message followed by where the
    // old bytes are kept.
    return failure + QStringLiteral(" Nie udało się przywrócić poprzedniej treści pliku; jest "
                                    "ona zachowana w pliku %1.")
                         .arg(QuotedName::of(copyPath));
}

QString DataMessages::notText(const QString& fileName)
{
    return QStringLiteral("Plik %1 nie jest plikiem tekstowym.").arg(QuotedName::of(fileName));
}

QString DataMessages::folderBusy(const QString& folder, qint64 seconds)
{
    // The seconds are turned into a QString first because the arg() overload that fills several
    // markers at once takes only strings.
    return QStringLiteral("Folder %1 jest zajęty: inny program zapisuje w nim od ponad %2 s.")
        .arg(QuotedName::of(folder), QString::number(seconds));
}

QString DataMessages::exportRefusesDataFile(const QString& dataFileName)
{
    return QStringLiteral("Plik %1 to plik danych programów porad: eksport go nie zastąpi.")
        .arg(QuotedName::of(dataFileName));
}

QString DataMessages::exportRefusesInstalledFile(const QString& fileName)
{
    return QStringLiteral("Plik %1 należy do instalacji programów porad: eksport go nie "
                          "zastąpi.")
        .arg(QuotedName::of(fileName));
}

QString DataMessages::exportRefusesProgram(const QString& fileName)
{
    return QStringLiteral("Plik %1 jest programem (ma prawo wykonywania): eksport go nie "
                          "zastąpi.")
        .arg(QuotedName::of(fileName));
}

QString DataMessages::exportRefusesGuardedFile(const QString& fileName, const QString& cause)
{
    // The cause sits between the colon and the closing period, so it must come without a capital
    // or a final period, as the FileErrorCause texts do (for example "plik jest chroniony przed
    // zapisem").
    return QStringLiteral("Plik %1 nie zostanie zastąpiony: %2.")
        .arg(QuotedName::of(fileName), cause);
}

QString DataMessages::folderNotMade(const QString& folder, const QString& cause)
{
    // Like the export refusals, this takes a cause in words after the colon and supplies the
    // period itself.
    return QStringLiteral("Nie można utworzyć folderu %1: %2.").arg(QuotedName::of(folder), cause);
}

QString DataMessages::noHomeFolder()
{
    return QStringLiteral("Nie można zapisać kopii pliku: nie wiadomo, gdzie jest folder "
                          "domowy.");
}

QString DataMessages::copyNotKept(const QString& folder, const QString& cause)
{
    return QStringLiteral("Nie można zachować kopii pliku w folderze %1: %2.")
        .arg(QuotedName::of(folder), cause);
}

QString DataMessages::keptNowhere(const QString& failure)
{
    // Joined to the recovery folder's failure, this sentence names the three further places tried:
    // the program folder, the home folder and the temporary folder; copyKeptNowhere below names
    // only the last two.
    return failure + QStringLiteral(" Listy nie udało się zapisać także w folderze programu, "
                                    "w folderze domowym ani w folderze plików tymczasowych.");
}

QString DataMessages::copyKeptNowhere(const QString& failure)
{
    return failure + QStringLiteral(" Kopii nie udało się zapisać także w folderze domowym ani "
                                    "w folderze plików tymczasowych.");
}

namespace {

// "są 2 pliki z listami porad, których", "jest 5 plików …": the verb goes with the number.
QString filesWithLists(qsizetype count)
{
    // The clause ends in "których" so that the caller's sentence goes on with what could not be
    // saved: recoveryFilesLeft makes "W folderze X są 2 pliki z listami porad, których nie udało
    // się zapisać w folderze programu Y." The count goes in as a plain number.
    return PolishCount::isFew(count)
               ? QStringLiteral("są %1 pliki z listami porad, których").arg(count)
               : QStringLiteral("jest %1 plików z listami porad, których").arg(count);
}

} // namespace

QString DataMessages::recoveryFileLeft(const QString& recoveryFolder, const QString& fileName,
                                       const QString& programFolder)
{
    // The one-file form names the file and says "go"; the plural forms below give the count
    // instead and say "je".
    return QStringLiteral("W folderze %1 jest plik %2 z listą porad, której nie udało się "
                          "zapisać w folderze programu %3. Pozostawiono go tam bez zmian.")
        .arg(QuotedName::of(recoveryFolder), QuotedName::of(fileName),
             QuotedName::of(programFolder));
}

QString DataMessages::recoveryFilesLeft(const QString& recoveryFolder, qsizetype count,
                                        const QString& programFolder)
{
    // filesWithLists() is filled in before it goes in as %2, so its own %1 is already the count
    // and cannot clash with this sentence's markers.
    return QStringLiteral("W folderze %1 %2 nie udało się zapisać w folderze programu %3. "
                          "Pozostawiono je tam bez zmian.")
        .arg(QuotedName::of(recoveryFolder), filesWithLists(count), QuotedName::of(programFolder));
}

QString DataMessages::recoveryFileBeside(const QString& programFolder, const QString& fileName,
                                         const QString& dataFileName)
{
    return QStringLiteral("W folderze programu %1 jest plik %2 z listą porad, której nie udało "
                          "się zapisać w pliku %3. Pozostawiono go tam bez zmian.")
        .arg(QuotedName::of(programFolder), QuotedName::of(fileName), QuotedName::of(dataFileName));
}

QString DataMessages::recoveryFilesBeside(const QString& programFolder, qsizetype count,
                                          const QString& dataFileName)
{
    return QStringLiteral("W folderze programu %1 %2 nie udało się zapisać w pliku %3. "
                          "Pozostawiono je tam bez zmian.")
        .arg(QuotedName::of(programFolder), filesWithLists(count), QuotedName::of(dataFileName));
}

QString DataMessages::writeInPlaceCut(const QString& dataFileName, const QString& programFolder,
                                      const QString& copyPath)
{
    // The sentence warns that the data file may hold part of the new and part of the old content,
    // and points to copyPath, where the previous content is kept.
    return QStringLiteral("Zapis pliku %1 w folderze programu %2 został przerwany: plik może "
                          "zawierać część nowej i część poprzedniej treści. Poprzednia treść "
                          "jest zachowana w pliku %3.")
        .arg(QuotedName::of(dataFileName), QuotedName::of(programFolder), QuotedName::of(copyPath));
}
