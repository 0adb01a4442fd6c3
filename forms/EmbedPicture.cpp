// SPDX-License-Identifier: MIT
// Build tool: writes a PNG's pixels as C++ source defining "const EmbeddedPicture name"
// and a header declaring it (for the name tipPicture, TipPicture.h and TipPicture.cpp),
// in the format a screen's pixmap takes them (an opaque picture as RGB32, one with
// transparency premultiplied), so that showing it converts nothing.
// Usage: embedpicture PICTURE.png OUTPUT-FOLDER NAME DOUBLE-SIZE-PATH
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdio>

namespace {

bool write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text) == text.size() && file.flush();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: embedpicture PICTURE.png OUTPUT-FOLDER NAME DOUBLE-SIZE-PATH\n");
        return 2;
    }
    const QString png = QString::fromLocal8Bit(argv[1]);
    const QDir output(QString::fromLocal8Bit(argv[2]));
    const QByteArray name = argv[3];
    const QString fileName = QString::fromUtf8(name.left(1).toUpper() + name.mid(1));
    const QByteArray doubleSizePath = argv[4];
    QImageReader reader(png, "png");
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "embedpicture: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    const bool opaque = !image.hasAlphaChannel();
    image =
        image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);

    QByteArray header = "// Made by embedpicture from " + QFileInfo(png).fileName().toUtf8() +
                        ": do not edit.\n#pragma once\n\n#include \"EmbeddedPicture.h\"\n\n"
                        "extern const EmbeddedPicture " +
                        name + ";\n";
    QByteArray source;
    source.reserve(image.width() * image.height() * 4 * 5 + 1000);
    source += "// Made by embedpicture from " + QFileInfo(png).fileName().toUtf8() +
              ": do not edit.\n#include \"" + fileName.toUtf8() +
              ".h\"\n\nnamespace {\nalignas(16) const uchar bits[] = {";
    int written = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width() * 4; ++x, ++written) {
            source += (written % 24 == 0) ? "\n   " : "";
            source += ' ' + QByteArray::number(line[x]) + ',';
        }
    }
    source += "\n};\n} // namespace\n\nconst EmbeddedPicture " + name + "(" +
              QByteArray::number(image.width()) + ", " + QByteArray::number(image.height()) + ", " +
              (opaque ? "QImage::Format_RGB32" : "QImage::Format_ARGB32_Premultiplied") +
              ", bits, \"" + doubleSizePath + "\");\n";
    if (!write(output.filePath(fileName + ".h"), header) ||
        !write(output.filePath(fileName + ".cpp"), source)) {
        std::fprintf(stderr, "embedpicture: cannot write into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
