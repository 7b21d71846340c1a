// The desktop registration of the preview type and the library version probe.
#include "app/DllVersion.h"
#include "app/ShellFileTypes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

ShellFileTypes PreviewType()
{
    return ShellFileTypes(QStringLiteral(".qnp"), QStringLiteral("QuorvanelPrev.Document"),
                          QStringLiteral("Quorvanel Preview Document"));
}

} // namespace

TEST(ShellFileTypes, WritesTheDesktopEntryAndTheMimePackage)
{
    QTemporaryDir data;
    ASSERT_TRUE(PreviewType().Register(QStringLiteral("/opt/quorvanel/bin/quorvanel"), data.path()));
    const QString entry = Read(data.filePath(QStringLiteral("applications/quorvanel.desktop")));
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=application/x-quorvanelprev-document;\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"/opt/quorvanel/bin/quorvanel\" %f\n")));
    const QString package = Read(data.filePath(QStringLiteral("mime/packages/quorvanel.xml")));
    EXPECT_TRUE(package.contains(QStringLiteral("<mime-type type=\"application/x-quorvanelprev-document\">")));
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.qnp\"/>")));
    EXPECT_TRUE(package.contains(QStringLiteral("<comment>Quorvanel Preview Document</comment>")));
}

TEST(ShellFileTypes, ProgramPathCannotBreakOutOfItsExecArgument)
{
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
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ShellFileTypes::quoteExecArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.quoted));
    }
    // Markup in a type name stays text in the package.
    const ShellFileTypes odd(QStringLiteral(".q<n>"), QStringLiteral("A.B"), QStringLiteral("<x>&"));
    EXPECT_TRUE(odd.mimePackage().contains(QStringLiteral("<comment>&lt;x&gt;&amp;</comment>")));
    EXPECT_TRUE(odd.mimePackage().contains(QStringLiteral("pattern=\"*.q&lt;n&gt;\"")));
}

TEST(DllVersion, ReadsTheExportedVersionAndFailsToZero)
{
    EXPECT_EQ(GetDllVersion(QStringLiteral(FAKE_COMCTL_PATH)), (6u << 16) | 10u);
    EXPECT_EQ(GetDllVersion(QStringLiteral("comctl32.dll")), 0u);
    // A library without the export.
    EXPECT_EQ(GetDllVersion(QStringLiteral("libsodium.so.23")), 0u);
}
