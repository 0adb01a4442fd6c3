// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

// A picture whose pixels the program carries as the screen takes them, made at build
// time from a PNG (embed_picture in forms/CMakeLists.txt): shown without being decoded.
// Art drawn at twice the size, for denser screens and larger fonts, stays a PNG.
class EmbeddedPicture {
public:
    // bits: height rows of width pixels in format, 4 bytes each, aligned to 4 bytes.
    constexpr EmbeddedPicture(int width, int height, QImage::Format format, const uchar* bits,
                              const char* doubleSizePath)
        : m_width(width)
        , m_height(height)
        , m_format(format)
        , m_bits(bits)
        , m_doubleSizePath(doubleSizePath)
    {}

    // The pixels as an image that shares them: nothing is copied.
    QImage image() const;
    // The art at twice the size, such as ":/picture@2x.png", which may not exist.
    QString doubleSizePath() const;

private:
    int m_width;
    int m_height;
    QImage::Format m_format;
    const uchar* m_bits;
    const char* m_doubleSizePath;
};
