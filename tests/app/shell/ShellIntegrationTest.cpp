// The desktop registration of the preview type and the library version probe.
#include "app/DllVersion.h"
#include "app/QuorvanelApp.h"
#include "app/ShellFileTypes.h"
#include "platform/framework/MessageBox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reads the whole file as UTF-8, or returns an empty string when the file cannot be opened, so a
// missing file reads the same as an empty one; `WaitFor` relies on this to poll for a record that
// has not been written yet.
QString Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The type the tests register; the expectations below look for the id `QuorvanelPrev.Document` as
// `application/x-quorvanelprev-document` and the extension as the glob `*.qnp`.
ShellFileTypes PreviewType()
{
    return ShellFileTypes(QStringLiteral(".qnp"), QStringLiteral("QuorvanelPrev.Document"),
                          QStringLiteral("Quorvanel Preview Document"));
}

} // namespace

TEST(ShellFileTypes, WritesTheDesktopEntryAndTheMimePackage)
{
    QTemporaryDir data;
    // The data folder is a temporary one, so the desktop entry and the package land at
    // `applications/quorvanel.desktop` and `mime/packages/quorvanel.xml` inside it, where the
    // reads below look.
    ASSERT_TRUE(PreviewType().Register(QStringLiteral("/opt/quorvanel/bin/quorvanel"), data.path()));
    const QString entry = Read(data.filePath(QStringLiteral("applications/quorvanel.desktop")));
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=application/x-quorvanelprev-document;\n")));
    // The program path is double-quoted and followed by `%f`, the desktop-entry field code for one
    // file argument.
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"/opt/quorvanel/bin/quorvanel\" %f\n")));
    const QString package = Read(data.filePath(QStringLiteral("mime/packages/quorvanel.xml")));
    EXPECT_TRUE(package.contains(QStringLiteral("<mime-type type=\"application/x-quorvanelprev-document\">")));
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.qnp\"/>")));
    EXPECT_TRUE(package.contains(QStringLiteral("<comment>Quorvanel Preview Document</comment>")));
}

TEST(ShellFileTypes, ProgramPathCannotBreakOutOfItsExecArgument)
{
    // Each case pairs a raw path with its exact `Exec` text. Quotes, dollar signs, backticks and
    // backslashes each get a backslash, and that backslash is itself doubled in the file. Percent
    // signs are doubled so they are not read as field codes, and a newline is dropped.
    const struct
    {
        const char* path;
        const char* quoted;
    } cases[] = {
        {"/a b/q", R"("/a b/q")"},
        {"/x\"; rm -rf ~; \"/q", R"("/x\\"; rm -rf ~; \\"/q")"},
        {"/$HOME/`id`/q", R"("/\\$HOME/\\`id\\`/q")"},
        {"/100%/q", R"("/100%%/q")"},
        {"/back\\slash/q", R"("/back\\\\slash/q")"},
        {"/new\nline/q", R"("/newline/q")"},
    };
    for (const auto& c : cases) {
        // Puts the path into any failure message, since all cases share one expectation.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ShellFileTypes::QuoteExecArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.quoted));
    }
    // Markup in a type name stays text in the package.
    const ShellFileTypes odd(QStringLiteral(".q<n>"), QStringLiteral("A.B"), QStringLiteral("<x>&"));
    EXPECT_TRUE(odd.MimePackage().contains(QStringLiteral("<comment>&lt;x&gt;&amp;</comment>")));
    EXPECT_TRUE(odd.MimePackage().contains(QStringLiteral("pattern=\"*.q&lt;n&gt;\"")));
}

namespace {

// Stand-ins for the desktop's database tools, first on PATH: each records its arguments, one line
// each, in <tool>.args beside it; a hanging one records its process id and sleeps.
class DesktopTools
{
public:
    DesktopTools() : m_savedPath(qgetenv("PATH")) {}
    ~DesktopTools() { qputenv("PATH", m_savedPath); }

    // Writes an executable script named after the tool. Normally it appends each argument, one per
    // line, to `<tool>.args`. With `hang` it writes its own process id there and then `exec`s a
    // 30-second sleep, so the recorded id stays that of the sleeping process.
    void Install(const QString& tool, bool hang = false)
    {
        const QString script = m_bin.filePath(tool);
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray record = QFile::encodeName(m_bin.filePath(tool + QStringLiteral(".args")));
        file.write("#!/bin/sh\n");
        file.write(hang ? "echo $$ > '" + record + "'\nexec /bin/sleep 30\n"
                        : "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + record + "'\n");
        file.close();
        // Without the owner execute bit the script could not be run as a program.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Only the stand-ins are found.
    void Use() { qputenv("PATH", QFile::encodeName(m_bin.path())); }
    // Stays empty until the tool has run, because `Read` gives empty text for a missing file.
    QString Args(const QString& tool) const { return Read(m_bin.filePath(tool + QStringLiteral(".args"))); }
    // Processes events until tool has recorded something.
    bool WaitFor(const QString& tool) const
    {
        // Polls in 20 ms steps for up to 5 seconds while processing events, because the tools are
        // started without being waited on and their records appear later.
        QElapsedTimer timer;
        timer.start();
        while (Args(tool).isEmpty() && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !Args(tool).isEmpty();
    }

private:
    // Temporary bin folder holding the scripts and their records; it is removed with the object.
    QTemporaryDir m_bin;
    // `PATH` as found at construction; the destructor restores it even when an `ASSERT` leaves the
    // test early.
    QByteArray m_savedPath;
};

// These names serve both as script file names and as the entries expected in the list
// `UpdateDesktopDatabases` returns.
const QString kMime = QStringLiteral("update-mime-database");
const QString kDesktop = QStringLiteral("update-desktop-database");

} // namespace

TEST(ShellFileTypes, TellsTheDesktopOfTheFilesWrittenWithoutAShell)
{
    DesktopTools tools;
    tools.Install(kMime);
    tools.Install(kDesktop);
    // `Use` comes after both installs; from then on only the bin folder is on `PATH`.
    tools.Use();
    QTemporaryDir dir;
    // A folder name that a shell would expand.
    const QString data = dir.filePath(QStringLiteral("data $(touch pwned) `id`"));
    ASSERT_TRUE(PreviewType().Register(QStringLiteral("/opt/quorvanel/bin/quorvanel"), data));

    // No caches exist yet, so both tools are started, and the list names them in the order mime,
    // then desktop.
    EXPECT_EQ(ShellFileTypes::UpdateDesktopDatabases(data), (QStringList{kMime, kDesktop}));
    ASSERT_TRUE(tools.WaitFor(kMime));
    ASSERT_TRUE(tools.WaitFor(kDesktop));
    // Each tool received exactly one argument, its subfolder, with the spaces, `$( )` and
    // backticks of the folder name intact; nothing ran the `touch` in the name.
    EXPECT_EQ(tools.Args(kMime), data + QStringLiteral("/mime\n"));
    EXPECT_EQ(tools.Args(kDesktop), data + QStringLiteral("/applications\n"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));

    // Caches newer than our files: nothing to do.
    for (const QString& cache : {QStringLiteral("/mime/mime.cache"), QStringLiteral("/applications/mimeinfo.cache")}) {
        // Creates an empty cache file, then reopens it and moves its modification time 60 seconds
        // ahead, so it counts as newer than the files just written. The reopen is needed because
        // `setFileTime` works only on an open file.
        QFile file(data + cache);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        file.open(QIODevice::Append);
        file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    }
    // With both caches newer than the written files, no tool is started and the list is empty.
    EXPECT_TRUE(ShellFileTypes::UpdateDesktopDatabases(data).isEmpty());
}

TEST(ShellFileTypes, MissingToolsAreNoErrorAndAHangingOneIsEnded)
{
    QTemporaryDir data;
    ASSERT_TRUE(PreviewType().Register(QStringLiteral("/q"), data.path()));
    {
        // An empty bin folder: neither tool can be found, and the result is an empty list rather
        // than a failure. The scope ends before `tools` is built, so `tools` saves the original
        // `PATH`, not this one.
        DesktopTools none;
        none.Use();
        EXPECT_TRUE(ShellFileTypes::UpdateDesktopDatabases(data.path()).isEmpty());
    }
    DesktopTools tools;
    tools.Install(kMime, true);
    tools.Use();
    QElapsedTimer timer;
    timer.start();
    // Limit of 300 ms. The call must return in under 200 ms with the hanging tool listed, so the
    // limit is enforced later, while events are processed.
    EXPECT_EQ(ShellFileTypes::UpdateDesktopDatabases(data.path(), 300), QStringList{kMime});
    EXPECT_LT(timer.elapsed(), 200) << "start-up does not wait for the tool";
    ASSERT_TRUE(tools.WaitFor(kMime));
    // The record holds the id written by `echo $$`; `/proc/<id>` exists while that process lives,
    // so the loop pumps events until it disappears or 3 seconds pass.
    const QString proc = QStringLiteral("/proc/") + tools.Args(kMime).trimmed();
    while (QFile::exists(proc) && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(QFile::exists(proc)) << "killed after the time limit";
    // An end no earlier than 300 ms shows that the time limit, not the call's return, ended the
    // tool.
    EXPECT_GE(timer.elapsed(), 300);
}

TEST(SingleInstance, ALockThatCannotBeTriedIsReportedWithItsReason)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("runtime-file"));
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // `XDG_RUNTIME_DIR` now names an ordinary file, so the instance check cannot use it as a
    // folder and must report why.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(file));
    QList<std::pair<QString, unsigned>> boxes;
    // Records each message box instead of showing it, and answers each one with `IDOK`.
    platform::framework::SetMessageBoxForTesting([&](const QString& text, unsigned type) {
        boxes.append({text, type});
        return platform::framework::IDOK;
    });
    const auto result = theApp.CheckSingleInstance();
    // Hook and variable are restored before the checks, so an `ASSERT` leaving early cannot leave
    // them changed for later tests.
    platform::framework::SetMessageBoxForTesting({});
    qputenv("XDG_RUNTIME_DIR", saved);

    EXPECT_EQ(result, C_QuorvanelApp::InstanceCheck::Failed);
    ASSERT_EQ(boxes.size(), 1);
    // The text starts with the program's fixed Serbian heading line; the reason follows after the
    // newline.
    EXPECT_TRUE(boxes[0].first.startsWith(QStringLiteral("Quorvanel ne može da proveri da li je već pokrenut:\n")));
    EXPECT_TRUE(boxes[0].first.contains(file + QStringLiteral(" is not a folder"))) << boxes[0].first.toStdString();
    EXPECT_EQ(boxes[0].second, platform::framework::MB_ICONERROR | platform::framework::MB_OK);
}

TEST(DllVersion, ReadsTheExportedVersionAndFailsToZero)
{
    // The version packs the major number in the high 16 bits and the minor in the low 16: 6.10
    // gives (6 << 16) | 10 = 393226.
    EXPECT_EQ(GetDllVersion(QStringLiteral(FAKE_COMCTL_PATH)), (6u << 16) | 10u);
    // Zero is the result expected for every failure.
    EXPECT_EQ(GetDllVersion(QStringLiteral("comctl32.dll")), 0u);
    // A library without the export.
    EXPECT_EQ(GetDllVersion(QStringLiteral("libsodium.so.23")), 0u);
}
