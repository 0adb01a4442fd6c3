// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <stdexcept>

// A failing step: what went wrong (kind) and a Polish message for the user that
// names the file or folder involved where there is one.
class RuntimeError : public std::runtime_error {
public:
    enum class Kind {
        FileNotFound,
        ReadPastEnd,
        Overflow,
        SubscriptOutOfRange,
        InvalidValue,
        PathNotFound,
        AccessDenied,
        DeviceError,
        NotRegularFile,
    };

    RuntimeError(Kind kind, const QString& message);

    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }

    static RuntimeError fileNotFound(const QString& fileName, const QString& folder);
    static RuntimeError readPastEnd(const QString& fileName);
    static RuntimeError overflow(const QString& value);
    static RuntimeError subscriptOutOfRange(int subscript);
    static RuntimeError invalidValue(const QString& value, const QString& fileName);
    static RuntimeError pathNotFound(const QString& folder, const QString& cause);
    // cause: the reason in Polish words (FileErrorCause), ending the message.
    static RuntimeError accessDenied(const QString& fileName, const QString& folder,
                                     const QString& cause);
    static RuntimeError deviceError(const QString& fileName, const QString& cause);
    // A folder, pipe, device or anything else that is not a regular file, after links.
    static RuntimeError notRegularFile(const QString& fileName, const QString& folder);

private:
    Kind m_kind;
    QString m_message;
};
