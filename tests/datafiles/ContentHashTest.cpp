// SPDX-License-Identifier: MIT
#include "ContentHash.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

ContentHash hashedInPieces(const QByteArray& bytes, qsizetype piece)
{
    ContentHash hash;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        hash.add(bytes.constData() + at, std::min(piece, bytes.size() - at));
    return hash;
}

// A reader and a writer see a file in pieces of their own sizes, which must not matter.
TEST(ContentHash, TheSameBytesInAnyPiecesHashTheSame)
{
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append(char(i * 7 % 251));
    const ContentHash whole = hashedInPieces(bytes, bytes.size());
    for (qsizetype piece : {1, 7, 4095, 4096, 4097, 65535, 65536, 65537, 100000}) {
        const ContentHash pieces = hashedInPieces(bytes, piece);
        EXPECT_EQ(pieces.value(), whole.value()) << piece;
        EXPECT_EQ(pieces.size(), bytes.size()) << piece;
    }
    QByteArray changed = bytes;
    changed[150000] = 'x';
    EXPECT_NE(hashedInPieces(changed, 4096).value(), whole.value());
    EXPECT_NE(hashedInPieces(bytes.left(199999), 4096).value(), whole.value());
}

} // namespace
