// Makes the program's icon at the sizes of the hicolor theme from one source picture:
//   fretora-icon-sizes SOURCE OUTDIR NAME SIZE...
// writes OUTDIR/<size>x<size>/apps/NAME.png for every size. Each picture is scaled down
// from the source itself (area-averaged), never from a smaller copy.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s SOURCE OUTDIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    source = source.convertToFormat(QImage::Format_ARGB32);
    if (source.width() != source.height()) {
        std::fprintf(stderr, "%s: %s is not square\n", argv[0], argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 8 || size > source.width()) {
            std::fprintf(stderr, "%s: size %s is not between 8 and %d\n", argv[0], argv[i], source.width());
            return 1;
        }
        const QString dir = QStringLiteral("%1x%1/apps").arg(size);
        if (!out.mkpath(dir)) {
            std::fprintf(stderr, "%s: cannot make %s\n", argv[0], qPrintable(out.filePath(dir)));
            return 1;
        }
        const int side = int(size);
        const QImage picture = side == source.width()
            ? source
            : source.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString file = out.filePath(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (!picture.save(file, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
    }
    return 0;
}
