// SPDX-License-Identifier: MIT
#include "RuntimeError.h"

#include "FileErrorCause.h"
#include "QuotedName.h"

namespace {

// A file the folder does not give to the program, for the cause named.
RuntimeError noAccess(RuntimeError::Kind kind, const QString& fileName, const QString& folder,
                      const QString& cause)
{
    // Shared by accessDenied and notRegularFile: one wording, with only the Kind telling them
    // apart and the cause after the colon.
    return {kind, QStringLiteral("Brak dostępu do pliku %1 w folderze %2: %3.")
                      .arg(QuotedName::of(fileName), QuotedName::of(folder), cause)};
}
} // namespace

// The base std::runtime_error gets the message through toStdString(), as UTF-8, so what() carries
// the Polish text too, while m_message keeps the QString for Qt code without converting it back.
RuntimeError::RuntimeError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_message(message)
{}

RuntimeError RuntimeError::fileNotFound(const QString& fileName, const QString& folder)
{
    // Each factory builds its error from braces with a Kind and a message, so the constructor
    // above runs and both copies of the message agree.
    return {Kind::FileNotFound, QStringLiteral("Nie znaleziono pliku %1 w folderze %2.")
                                    .arg(QuotedName::of(fileName), QuotedName::of(folder))};
}

RuntimeError RuntimeError::readPastEnd(const QString& fileName)
{
    return {Kind::ReadPastEnd,
            QStringLiteral("Próba odczytu za końcem pliku %1.").arg(QuotedName::of(fileName))};
}

RuntimeError RuntimeError::overflow(const QString& value)
{
    return {Kind::Overflow, QStringLiteral("Przepełnienie: wartość %1 jest poza dopuszczalnym "
                                           "zakresem.")
                                .arg(QuotedName::of(value))};
}

RuntimeError RuntimeError::subscriptOutOfRange(int subscript)
{
    // The subscript is an int given to arg() as a number, unquoted, while values and names
    // elsewhere go through QuotedName.
    return {Kind::SubscriptOutOfRange,
            QStringLiteral("Indeks %1 jest poza zakresem tablicy.").arg(subscript)};
}

RuntimeError RuntimeError::invalidValue(const QString& value, const QString& fileName)
{
    return {Kind::InvalidValue, QStringLiteral("Nieprawidłowa wartość %1 w pliku %2.")
                                    .arg(QuotedName::of(value), QuotedName::of(fileName))};
}

RuntimeError RuntimeError::pathNotFound(const QString& folder, const QString& cause)
{
    // The cause, like the FileErrorCause texts, fills the place between the colon and the closing
    // period.
    return {
        Kind::PathNotFound,
        QStringLiteral("Nie można przejść do folderu %1: %2.").arg(QuotedName::of(folder), cause)};
}

RuntimeError RuntimeError::accessDenied(const QString& fileName, const QString& folder,
                                        const QString& cause)
{
    return noAccess(Kind::AccessDenied, fileName, folder, cause);
}

RuntimeError RuntimeError::deviceError(const QString& fileName, const QString& cause)
{
    return {Kind::DeviceError, QStringLiteral("Błąd wejścia/wyjścia w pliku %1: %2.")
                                   .arg(QuotedName::of(fileName), cause)};
}

RuntimeError RuntimeError::notRegularFile(const QString& fileName, const QString& folder)
{
    // The cause is always FileErrorCause::notRegularFile(), so the caller gives only the names.
    return noAccess(Kind::NotRegularFile, fileName, folder, FileErrorCause::notRegularFile());
}
