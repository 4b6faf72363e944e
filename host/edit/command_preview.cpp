// qnhost preview: the object's design-view preview as a PNG with a transparent background.
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>

#include "host/base/safe_output.h"
#include "host/cli/commands.h"
#include "host/edit/font_registration.h"
#include "host/edit/qpainter_device_context.h"
#include "platform/std_streams.h"

namespace {

// Larger images would take gigabytes; a designer never shows an object that size.
constexpr int kMaxSide = 16384;
constexpr int kMaxDpi = 4800;

int CheckedSide(const std::optional<int>& given, const char* name, int fallback)
{
    const int v = given.value_or(fallback);
    if (v < 1 || v > kMaxSide)
        throw HostError{QStringLiteral("preview: --%1 must be between 1 and %2, not %3")
                            .arg(QLatin1String(name))
                            .arg(kMaxSide)
                            .arg(v),
                        2};
    return v;
}

} // namespace

int CommandPreview(const PreviewArgs& args)
{
    const QString& out = args.out;
    // Only PNG is written: a name that asks for another picture format would get PNG bytes.
    const QByteArray suffix = QFileInfo(out).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && suffix != "png" && QImageWriter::supportedImageFormats().contains(suffix))
        throw HostError{QStringLiteral("preview: writes PNG files only; give --out FILE.png, not %1").arg(out), 2};
    const int dpi = args.dpi;
    if (dpi < 1 || dpi > kMaxDpi)
        throw HostError{QStringLiteral("preview: --dpi must be between 1 and %1, not %2").arg(kMaxDpi).arg(dpi), 2};

    HostSession session(args);
    session.loadProject(args.project);
    const ProjectObject& object = session.selectObject(args.object);
    const bool toStandardOutput = platform::MeansStandardOutput(QFile::encodeName(out).toStdString());
    if (!toStandardOutput && QFileInfo(out).canonicalFilePath() == QFileInfo(session.projectPath()).canonicalFilePath())
        throw HostError{QStringLiteral("%1: is the project itself; give another --out").arg(out), 1};
    const int rectWidth = object.rect.Width(), rectHeight = object.rect.Height();
    if (!args.width && (rectWidth < 1 || rectWidth > kMaxSide))
        throw HostError{QStringLiteral("%1: object %2 is %3 pixels wide; give --width")
                            .arg(session.projectPath(), object.name)
                            .arg(rectWidth),
                        1};
    if (!args.height && (rectHeight < 1 || rectHeight > kMaxSide))
        throw HostError{QStringLiteral("%1: object %2 is %3 pixels high; give --height")
                            .arg(session.projectPath(), object.name)
                            .arg(rectHeight),
                        1};
    const int width = CheckedSide(args.width, "width", rectWidth);
    const int height = CheckedSide(args.height, "height", rectHeight);

    ExtensionPtr ext = session.openObject(object);
    // The module names the icon font's family; the host makes it selectable.
    const FontRegistration fonts = RegisterIconFonts(session.fontAwesomeFolder(), session.fontLibraryFolder());
    for (const QString& bad : fonts.failed)
        std::fprintf(stderr, "qnhost: preview: could not read the font %s\n", bad.toUtf8().constData());

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw HostError{QStringLiteral("preview: not enough memory for a %1 x %2 image").arg(width).arg(height), 1};
    image.fill(Qt::transparent);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    {
        QPainter painter(&image);
        QPainterDeviceContext dc(painter, dpi);
        // The object is drawn at the image's origin, at its own size.
        RECT rect;
        rect.right = width;
        rect.bottom = height;
        ext->Draw(&dc, &rect);
    }

    // Encoded in memory, then written beside the target and renamed over it with every write
    // checked, so a failed write leaves no broken file.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(image))
            throw HostError{QStringLiteral("%1: cannot write the PNG: %2").arg(out, writer.errorString()), 1};
    }
    if (toStandardOutput) {
        WriteOutBytes(png);
        return 0;
    }
    const QString reason = SaveWholeFile(out, png);
    if (!reason.isEmpty())
        throw HostError{QStringLiteral("%1: cannot write: %2").arg(out, reason), 1};
    WriteSummary(args.quiet, QStringLiteral("preview of %1 (%2 x %3, %4 dpi) written to %5\n")
                                 .arg(object.name)
                                 .arg(width)
                                 .arg(height)
                                 .arg(dpi)
                                 .arg(QFileInfo(out).absoluteFilePath()));
    return 0;
}
