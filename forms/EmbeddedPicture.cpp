// SPDX-License-Identifier: MIT
#include "EmbeddedPicture.h"

QImage EmbeddedPicture::image() const
{
    // Each row is taken as exactly width times 4 bytes, with no padding.
    return QImage(m_bits, m_width, m_height, m_width * 4, m_format);
}

QString EmbeddedPicture::doubleSizePath() const
{
    return QString::fromUtf8(m_doubleSizePath);
}
