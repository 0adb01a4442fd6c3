#include "Cp1250.h"

#include "RuntimeError.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace {

// Built once from the platform converter and checked to be a true byte-for-byte
// mapping; a broken or missing converter is an error at once, not garbage later.
struct Tables {
    // Every character of the page lies below U+2200; 0 marks one outside it (U+0000
    // itself is ASCII and never looked up here).
    static constexpr char16_t fromUnicodeSize = 0x2200;
    std::array<char16_t, 256> toUnicode{};
    std::array<unsigned char, fromUnicodeSize> fromUnicode{};

    Tables()
    {
        QStringDecoder decoder("windows-1250");
        QStringEncoder encoder("windows-1250");
        if (!decoder.isValid() || !encoder.isValid())
            throw missingConverter();
        for (int byte = 0; byte < 256; ++byte) {
            const QByteArray in(1, char(byte));
            const QString text = decoder.decode(in);
            const QByteArray out = encoder.encode(text);
            // Encoding relies on the ASCII half mapping to itself.
            if (text.size() != 1 || out != in || (byte < 0x80 && text.at(0).unicode() != byte))
                throw missingConverter();
            const char16_t unit = text.at(0).unicode();
            toUnicode[byte] = unit;
            if (byte >= 0x80) {
                if (unit >= fromUnicodeSize)
                    throw missingConverter();
                fromUnicode[unit] = static_cast<unsigned char>(byte);
            }
        }
    }

    static RuntimeError missingConverter()
    {
        return {RuntimeError::Kind::DeviceError,
                QStringLiteral("Brak konwertera strony kodowej Windows-1250.")};
    }
};

const Tables& tables()
{
    static const Tables instance;
    return instance;
}

} // namespace

QString Cp1250::decode(const char* bytes, qsizetype size)
{
    const auto& table = tables().toUnicode;
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(table[static_cast<unsigned char>(bytes[i])]);
    return text;
}

QByteArray Cp1250::encode(const QString& text)
{
    QByteArray bytes;
    appendEncoded(bytes, text);
    return bytes;
}

void Cp1250::appendEncoded(QByteArray& out, const QString& text)
{
    const auto& table = tables().fromUnicode;
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* bytes = out.data() + start;
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            bytes[length++] = char(unit);
            continue;
        }
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i; // one character outside the page, one "?"
        const unsigned char byte = unit < Tables::fromUnicodeSize ? table[unit] : 0;
        bytes[length++] = byte ? char(byte) : '?';
    }
    out.resize(start + length);
}
