// SPDX-License-Identifier: MIT
#include "FileErrorCause.h"

#include <cerrno>

QString FileErrorCause::of(int error)
{
    // Each cause is a phrase with no capital and no final period, as callers set it after a colon
    // and add the period themselves, as in "Brak dostępu do pliku … : brak uprawnień."
    switch (error) {
    case ENOSPC:
        return QStringLiteral("brak miejsca na dysku");
    case EDQUOT:
        return QStringLiteral("przekroczono przydział miejsca na dysku");
    // EACCES and EPERM share one wording: the message does not tell a denied access from a denied
    // operation.
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnień");
    case EROFS:
        return QStringLiteral("system plików jest tylko do odczytu");
    case EFBIG:
        return QStringLiteral("plik jest za duży");
    case EIO:
        return QStringLiteral("błąd odczytu lub zapisu na nośniku");
    case ENOENT:
        return QStringLiteral("nie ma takiego pliku ani folderu");
    case EISDIR:
        return QStringLiteral("to jest folder");
    case ENOTDIR:
        return QStringLiteral("część ścieżki nie jest folderem");
    case ENOTEMPTY:
        return QStringLiteral("w miejscu pliku jest folder, który nie jest pusty");
    case EEXIST:
        return QStringLiteral("plik już istnieje");
    case ELOOP:
        return QStringLiteral("za dużo dowiązań symbolicznych po drodze");
    case ENAMETOOLONG:
        return QStringLiteral("za długa nazwa");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("otwarto za dużo plików");
    case ENOMEM:
        return QStringLiteral("brak pamięci");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("plik jest w użyciu");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("brak urządzenia");
    case EAGAIN:
        return QStringLiteral("zasób jest chwilowo niedostępny");
    case EINTR:
        return QStringLiteral("działanie zostało przerwane");
    case EXDEV:
        return QStringLiteral("plik leży na innym dysku");
    // A stale handle and every network or host failure listed give the same cause, a lost
    // connection to a network disk.
    case ESTALE:
    case ENOTCONN:
    case ECONNRESET:
    case ECONNABORTED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
        return QStringLiteral("utracono połączenie z dyskiem sieciowym");
    case ETIMEDOUT:
        return QStringLiteral("przekroczono czas oczekiwania");
    // EINVAL and EOPNOTSUPP are both worded as the file system not allowing the operation.
    case EINVAL:
    case EOPNOTSUPP:
        return QStringLiteral("system plików nie pozwala na to działanie");
    case EBADF:
        return QStringLiteral("nieprawidłowy uchwyt pliku");
    default:
        // Any number not listed, 0 among them, is named as "błąd systemu numer N" through
        // arg(int), so the cause is never empty and never English.
        return QStringLiteral("błąd systemu numer %1").arg(error);
    }
}

QString FileErrorCause::notRegularFile()
{
    // Causes with no error number behind them, worded like those above so that they fit after the
    // same colon.
    return QStringLiteral("to nie jest zwykły plik");
}

QString FileErrorCause::protectedFile()
{
    return QStringLiteral("plik jest chroniony przed zapisem");
}

QString FileErrorCause::foreignLink()
{
    return QStringLiteral("plik jest dowiązaniem symbolicznym innego użytkownika");
}

QString FileErrorCause::attributesNotKept()
{
    return QStringLiteral("nowy plik nie może zachować jego listy kontroli dostępu ani "
                          "innych atrybutów rozszerzonych");
}

QString FileErrorCause::removalsRefused()
{
    return QStringLiteral("w tym folderze nie można usuwać ani zastępować plików");
}
