// avi-write: records BMP files as the frames of an AVI file.
//   avi-write --codec FOURCC --quality Q --rate R [--text TEXT] OUT.avi FRAME.bmp...
#include "BmpFrame.h"

#include "platform/video/AviWriter.h"
#include "platform/video/VideoLibrary.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace platform::video;

namespace {

// Filled by Parse. codec, quality and rate are required; text counts only when hasText is set, so
// an empty --text still writes a text stream.
struct Options
{
    QString codec;
    int quality = 0;
    int rate = 0;
    bool hasText = false;
    QString text;
    QString output;
    QStringList frames;
};

// Prints the problem with the usage line; 2 is the exit code for every argument error.
int Usage(const QString& problem)
{
    std::fprintf(stderr,
                 "avi-write: %s\nusage: avi-write --codec FOURCC --quality Q --rate R [--text TEXT] OUT.avi "
                 "FRAME.bmp...\n",
                 qPrintable(problem));
    return 2;
}

// Leaves value at 0 when the text is not a number; the caller checks the returned flag.
bool ParseInt(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// False with the problem in *problem.
bool Parse(const QStringList& args, Options& options, QString* problem)
{
    // Options may appear in any order and between the file names, so the required ones are checked
    // only after the loop.
    bool haveCodec = false, haveQuality = false, haveRate = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool takesValue = arg == QLatin1String("--codec") || arg == QLatin1String("--quality")
                                || arg == QLatin1String("--rate") || arg == QLatin1String("--text");
        // A value-taking option as the last argument is refused before args[++i] would index past
        // the end.
        if (takesValue && i + 1 >= args.size()) {
            *problem = arg + QStringLiteral(" needs a value");
            return false;
        }
        if (arg == QLatin1String("--codec")) {
            options.codec = args[++i];
            haveCodec = true;
        } else if (arg == QLatin1String("--quality")) {
            // Quality must be in the range 0 to 10000, both ends inclusive.
            if (!ParseInt(args[++i], options.quality) || options.quality < 0 || options.quality > 10000) {
                *problem = QStringLiteral("the quality is a number from 0 to 10000");
                return false;
            }
            haveQuality = true;
        } else if (arg == QLatin1String("--rate")) {
            if (!ParseInt(args[++i], options.rate) || options.rate <= 0) {
                *problem = QStringLiteral("the rate is a number of frames per second above 0");
                return false;
            }
            haveRate = true;
        } else if (arg == QLatin1String("--text")) {
            options.text = args[++i];
            options.hasText = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            *problem = QStringLiteral("unknown option ") + arg;
            return false;
        } else if (options.output.isEmpty()) {
            // The first argument that is not an option names the output file; every later one is a
            // frame, in recording order.
            options.output = arg;
        } else {
            options.frames << arg;
        }
    }
    if (!haveCodec || !haveQuality || !haveRate) {
        *problem = QStringLiteral("--codec, --quality and --rate are needed");
        return false;
    }
    // The size is counted in characters, so a code with a trailing blank such as "DIB " has to be
    // quoted on the command line.
    if (options.codec.size() != 4) {
        *problem = QStringLiteral("the codec is a four-character code such as MJPG or \"DIB \"");
        return false;
    }
    if (options.output.isEmpty() || options.frames.isEmpty()) {
        *problem = QStringLiteral("an output file and at least one frame are needed");
        return false;
    }
    return true;
}

// Writes the frames in order and stops at the first one that cannot be read or written. The text
// stream is added only when every frame succeeded. It uses the size of the last frame read and the
// AVI file that AviStart opened in g_pAviFile.
int Record(const Options& options)
{
    // Fails with exit code 1 and prints nothing here itself; only what reaches the handler
    // installed in main is shown.
    if (!AviStart(options.output))
        return 1;
    bool ok = true;
    int width = 0, height = 0;
    for (const QString& path : options.frames) {
        QString problem;
        const auto frame = avitool::ReadBmpFrame(path, &problem, &width, &height);
        if (!frame) {
            std::fprintf(stderr, "avi-write: %s: %s\n", qPrintable(path), qPrintable(problem));
            ok = false;
            break;
        }
        if (!AviAddDibFrame(frame, options.codec, options.rate, options.quality)) {
            std::fprintf(stderr, "avi-write: %s: the frame was not written\n", qPrintable(path));
            ok = false;
            break;
        }
    }
    if (ok && options.hasText) {
        std::shared_ptr<AviStream> text;
        ok = AviCreateTextStream(g_pAviFile.get(), &text, width, 0, height)
             && AviWriteText(text.get(), 0, options.text.toUtf8().constData());
        if (!ok)
            std::fprintf(stderr, "avi-write: the text was not written\n");
    }
    // Runs even after a failed frame or text, so a file that was started is always finished; a
    // failure here also gives exit code 1.
    if (!AviStop()) {
        std::fprintf(stderr, "avi-write: %s could not be finished\n", qPrintable(options.output));
        return 1;
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options options;
    QString problem;
    // Drops the program name. The handler is installed only after parsing, so argument errors
    // never go through it.
    if (!Parse(app.arguments().mid(1), options, &problem))
        return Usage(problem);
    // The handler prints caption and text to standard error and ignores the flag.
    SetMessageHandler([](const QString& text, const QString& caption, bool) {
        std::fprintf(stderr, "avi-write: %s%s%s\n", qPrintable(caption), caption.isEmpty() ? "" : ": ",
                     qPrintable(text));
    });
    return Record(options);
}
