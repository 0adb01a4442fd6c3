// SPDX-License-Identifier: MIT
#include "ExtendedAttributes.h"

#include "SaveCalls.h"

#include <cerrno>
#include <optional>
#include <sys/xattr.h>
#include <utility>

namespace {

// Asks with no room first for the size, then with that room; again when the answer
// grew in between. Nothing where the system has no answer.
template <class Ask> std::optional<QByteArray> sized(Ask ask)
{
    // The loop repeats only on ERANGE, where the value grew between the two calls. Any other
    // failure returns nothing and leaves errno from the failing call, which read() then checks
    // with isNone.
    for (;;) {
        const ssize_t size = ask(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray bytes(size, Qt::Uninitialized);
        const ssize_t got = ask(bytes.data(), size_t(bytes.size()));
        if (got >= 0) {
            // The answer may also have shrunk in between, so the array is cut to the count the
            // second call gave.
            bytes.truncate(got);
            return bytes;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// A file system without attributes has none; an attribute gone since it was listed
// is none either. Any other failure leaves them unknown.
bool isNone(int error)
{
    return error == ENOTSUP || error == ENODATA;
}

template <class List, class Get> std::optional<ExtendedAttributes::Values> read(List list, Get get)
{
    ExtendedAttributes::Values values;
    // The names come back to back, each ending in a zero byte. For example, "user.a\0user.b\0"
    // splits into "user.a", "user.b" and a last empty piece, which is skipped.
    const std::optional<QByteArray> names = sized(list);
    if (!names)
        return isNone(errno) ? std::optional(values) : std::nullopt;
    for (const QByteArray& name : names->split('\0')) {
        if (name.isEmpty())
            continue;
        const std::optional<QByteArray> value =
            sized([&](char* data, size_t size) { return get(name.constData(), data, size); });
        // An attribute removed between listing and reading is left out. Any other failure makes
        // the whole set unknown, so a partial set is never kept.
        if (value)
            values.insert(name, *value);
        else if (!isNone(errno))
            return std::nullopt;
    }
    return values;
}

} // namespace

// When the read failed, m_known is false with empty values. isEmpty and operator== then answer
// false, so an unknown set never equals another set, not even itself.
ExtendedAttributes::ExtendedAttributes(std::optional<Values> values)
    : m_known(values.has_value())
    , m_values(std::move(values).value_or(Values()))
{}

ExtendedAttributes ExtendedAttributes::ofName(const QByteArray& path)
{
    return ExtendedAttributes(
        read([&](char* data, size_t size) { return ::listxattr(path.constData(), data, size); },
             [&](const char* name, char* data, size_t size) {
                 return ::getxattr(path.constData(), name, data, size);
             }));
}

ExtendedAttributes ExtendedAttributes::of(int descriptor)
{
    return ExtendedAttributes(
        read([&](char* data, size_t size) { return ::flistxattr(descriptor, data, size); },
             [&](const char* name, char* data, size_t size) {
                 return ::fgetxattr(descriptor, name, data, size);
             }));
}

std::optional<QByteArray> ExtendedAttributes::value(const QByteArray& path, const char* name)
{
    return sized(
        [&](char* data, size_t size) { return ::getxattr(path.constData(), name, data, size); });
}

bool ExtendedAttributes::applyTo(int descriptor) const
{
    if (!m_known) {
        // Attributes that could not all be read are never applied: EACCES is what callers see
        // then.
        errno = EACCES;
        return false;
    }
    // The file's present set is read back. If that read fails, it comes back empty, and every
    // value below is set.
    const Values now = of(descriptor).m_values;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        const auto held = now.constFind(it.key());
        // Only the attributes that differ are written.
        if (held != now.cend() && *held == it.value())
            continue;
        // Flags 0 both creates an attribute and replaces one.
        if (SaveCalls::inUse.fsetxattr(descriptor, it.key().constData(), it.value().constData(),
                                       size_t(it.value().size()), 0) != 0)
            return false;
    }
    // Removals come only after every set has succeeded. A failing set returns before anything is
    // removed.
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (!m_values.contains(it.key()) &&
            SaveCalls::inUse.fremovexattr(descriptor, it.key().constData()) != 0)
            return false;
    }
    return true;
}
