/*
 * Serves a resource set's strings, menus, tool bars, accelerators, dialogs, bitmaps and icons from
 * files under a root folder: either the built-in ":/res" or the root that a loaded library names.
 * Each of the four tables is one JSON file, parsed on first use and cached in ResourceModuleData
 * under its mutex. Dialogs are cached one file at a time, while images and the id lists of folders
 * are read from disk on every call. current() returns the module given to setCurrent, or else the
 * built-in one, and LoadStringRes looks strings up there.
 */
#include "ResourceModule.h"
#include "LibraryExports.h"
#include "ResourceParser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <vector>

Q_LOGGING_CATEGORY(lcResources, "quorvanel.resources")

namespace platform::resources {

// Tables are read on first use; the mutex guards the caches for callers off the GUI thread.
class ResourceModuleData
{
public:
    QString root;
    QString libraryPath;
    QString languageName;

    QMutex mutex;
    // An empty optional means the file has not been read yet; once read, a table stays cached for
    // the module's life, even when it is empty.
    std::optional<QHash<int, QString>> strings;
    std::optional<QHash<int, QList<MenuItem>>> menus;
    std::optional<QHash<int, ToolBarResource>> toolBars;
    std::optional<QHash<int, QList<Accelerator>>> accelerators;
    // Also holds nullopt for an id whose file is missing, does not parse or holds another dialog,
    // so each such file is read only once.
    QHash<int, std::optional<DialogTemplate>> dialogs;

    QString path(const QString& relative) const { return root + QLatin1Char('/') + relative; }

    QByteArray read(const QString& relative) const
    {
        QFile file(path(relative));
        // A file that cannot be opened reads as empty, the same as an empty file; table() and
        // dialog() treat both as absent.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    // A table file that is missing is an empty table, without a warning.
    template<typename Table, typename Parse>
    const Table& table(std::optional<Table>& cache, const QString& relative, Parse parse)
    {
        if (!cache) {
            const QByteArray json = read(relative);
            // A missing or empty file is cached as an empty table, so it is not looked for again.
            cache = json.isEmpty() ? Table() : parse(json, path(relative));
        }
        return *cache;
    }

    const QHash<int, QString>& stringTable() { return table(strings, QStringLiteral("strings.json"), parser::strings); }
    const QHash<int, QList<MenuItem>>& menuTable() { return table(menus, QStringLiteral("menus.json"), parser::menus); }
    const QHash<int, ToolBarResource>& toolBarTable()
    {
        return table(toolBars, QStringLiteral("toolbars.json"), parser::toolBars);
    }
    const QHash<int, QList<Accelerator>>& acceleratorTable()
    {
        return table(accelerators, QStringLiteral("accelerators.json"), parser::accelerators);
    }

    // Ids of the files "<id><suffix>" in a folder, sorted.
    QList<int> fileIds(const QString& folder, const QString& suffix) const
    {
        QList<int> ids;
        const QStringList names = QDir(path(folder)).entryList({QLatin1Char('*') + suffix}, QDir::Files);
        for (const QString& name : names) {
            bool ok = false;
            // chopped drops the suffix: "12.json" becomes "12" and reads as id 12, while a name
            // that is not a number, such as "about.json", is skipped.
            const int id = name.chopped(suffix.size()).toInt(&ok);
            if (ok)
                ids << id;
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

namespace {

// Not owned. setCurrent stores the pointer, and the destructor clears it when the current module
// is destroyed, so current() then falls back to the built-in module.
ResourceModule* g_current = nullptr;

// The resource libraries loaded so far, held for the life of the process and never unloaded: a module's
// resources and the texts it handed out live in its library. Loaded with PreventUnloadHint, they stay mapped
// also when the holder lets go of them at exit.
struct LoadedLibraries
{
    QMutex mutex;
    std::vector<std::unique_ptr<QLibrary>> libraries;
};

LoadedLibraries& loadedLibraries()
{
    static LoadedLibraries held;
    return held;
}

template<typename Table> QList<int> sortedKeys(const Table& table)
{
    QList<int> ids = table.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

QString iconPath(const ResourceModuleData& d, int id, bool small)
{
    // The large icon is "<id>.png" and the small one "<id>-16.png": id 7 gives icons/7.png and
    // icons/7-16.png under the root.
    return d.path(QStringLiteral("icons/%1%2.png").arg(id).arg(small ? QStringLiteral("-16") : QString()));
}

} // namespace

ResourceModule::ResourceModule(const QString& root, const QString& libraryPath)
    : d(std::make_unique<ResourceModuleData>())
{
    d->root = root;
    d->libraryPath = libraryPath;
}

ResourceModule::~ResourceModule()
{
    if (g_current == this)
        g_current = nullptr;
}

ResourceModule& ResourceModule::builtIn()
{
    // A function-local static, built on first use, with no library path and no language name.
    static ResourceModule module(QStringLiteral(":/res"));
    return module;
}

ResourceModule& ResourceModule::current()
{
    return g_current ? *g_current : builtIn();
}

void ResourceModule::setCurrent(ResourceModule* module)
{
    g_current = module;
}

std::unique_ptr<ResourceModule> ResourceModule::loadLibrary(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    // A bare name is tried beside the program first, then left to the system's library search.
    QStringList candidates;
    // A name that contains a slash is a path and is tried only as given; the local candidate needs
    // an application object for applicationDirPath.
    if (!name.contains(QLatin1Char('/')) && QCoreApplication::instance()) {
        const QString local = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
        if (QFileInfo::exists(local))
            candidates << local;
    }
    candidates << name;

    for (const QString& candidate : candidates) {
        auto library = std::make_unique<QLibrary>(candidate);
        library->setLoadHints(QLibrary::PreventUnloadHint);
        if (!library->load()) {
            qCDebug(lcResources) << "cannot load" << candidate << library->errorString();
            continue;
        }
        const auto languageName =
            reinterpret_cast<GetLanguageNameForTervixFn>(library->resolve(QUORVANEL_LANGUAGE_NAME_EXPORT));
        const auto resourceRoot =
            reinterpret_cast<QuorvanelResourceRootFn>(library->resolve(QUORVANEL_RESOURCE_ROOT_EXPORT));
        const char* root = resourceRoot ? resourceRoot() : nullptr;
        // Both exports are required and the root must not be empty; a library without them is
        // unloaded, and the next candidate is tried.
        if (!languageName || !root || !*root) {
            qCWarning(lcResources) << candidate << "is not a resource library";
            library->unload();
            continue;
        }
        // fileName() records the path the library was actually loaded from, which may be the local
        // candidate rather than the bare name.
        auto module = std::make_unique<ResourceModule>(QString::fromUtf8(root), library->fileName());
        const char* language = languageName();
        // A null language name becomes an empty string, while a null root has already rejected the
        // library above.
        module->d->languageName = language ? QString::fromUtf8(language) : QString();
        LoadedLibraries& held = loadedLibraries();
        // The list is shared by every load, so the push happens under its mutex; the QLibrary
        // stays there, and only the module goes to the caller.
        QMutexLocker lock(&held.mutex);
        held.libraries.push_back(std::move(library));
        return module;
    }
    return nullptr;
}

QString ResourceModule::root() const
{
    return d->root;
}

QString ResourceModule::libraryPath() const
{
    return d->libraryPath;
}

QString ResourceModule::languageName() const
{
    return d->languageName;
}

QString ResourceModule::loadString(int id) const
{
    QMutexLocker lock(&d->mutex);
    return d->stringTable().value(id);
}

bool ResourceModule::hasString(int id) const
{
    QMutexLocker lock(&d->mutex);
    return d->stringTable().contains(id);
}

std::optional<DialogTemplate> ResourceModule::dialog(int id) const
{
    QMutexLocker lock(&d->mutex);
    auto it = d->dialogs.find(id);
    if (it == d->dialogs.end()) {
        const QString relative = QStringLiteral("dialogs/%1.json").arg(id);
        const QByteArray json = d->read(relative);
        std::optional<DialogTemplate> parsed;
        if (!json.isEmpty())
            parsed = parser::dialog(json, d->path(relative));
        // A file that holds a dialog with another id is not used for this id: "dialogs/5.json"
        // must hold dialog 5.
        if (parsed && parsed->id != id) {
            qCWarning(lcResources) << d->path(relative) << "holds dialog" << parsed->id;
            parsed.reset();
        }
        it = d->dialogs.insert(id, parsed);
    }
    return *it;
}

std::optional<QList<MenuItem>> ResourceModule::menu(int id) const
{
    QMutexLocker lock(&d->mutex);
    const auto& menus = d->menuTable();
    const auto it = menus.find(id);
    if (it == menus.end())
        return std::nullopt;
    return *it;
}

std::optional<ToolBarResource> ResourceModule::toolBar(int id) const
{
    QMutexLocker lock(&d->mutex);
    const auto& bars = d->toolBarTable();
    const auto it = bars.find(id);
    if (it == bars.end())
        return std::nullopt;
    return *it;
}

QList<Accelerator> ResourceModule::accelerators(int id) const
{
    QMutexLocker lock(&d->mutex);
    return d->acceleratorTable().value(id);
}

QImage ResourceModule::bitmap(int id) const
{
    // Reads no shared cache, so it takes no lock; a missing file gives a null image.
    return QImage(d->path(QStringLiteral("bitmaps/%1.png").arg(id)));
}

QIcon ResourceModule::icon(int id) const
{
    QIcon icon;
    for (bool small : {false, true}) {
        const QString file = iconPath(*d, id, small);
        if (QFileInfo::exists(file))
            icon.addFile(file);
    }
    return icon;
}

QImage ResourceModule::iconImage(int id, QSize size) const
{
    QImage large(iconPath(*d, id, false));
    QImage small(iconPath(*d, id, true));
    // Exact sizes are checked first, the large image before the small one, so if both match, the
    // large image is returned.
    for (const QImage& image : {large, small}) {
        if (!image.isNull() && image.size() == size)
            return image;
    }
    // No image of that size: scale the larger one, or the small one when it is all there is.
    const QImage& source = large.isNull() ? small : large;
    // An empty size yields a null image rather than a scaled one.
    if (source.isNull() || size.isEmpty())
        return {};
    return source.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QList<int> ResourceModule::stringIds() const
{
    QMutexLocker lock(&d->mutex);
    return sortedKeys(d->stringTable());
}

QList<int> ResourceModule::menuIds() const
{
    QMutexLocker lock(&d->mutex);
    return sortedKeys(d->menuTable());
}

QList<int> ResourceModule::toolBarIds() const
{
    QMutexLocker lock(&d->mutex);
    return sortedKeys(d->toolBarTable());
}

QList<int> ResourceModule::acceleratorIds() const
{
    QMutexLocker lock(&d->mutex);
    return sortedKeys(d->acceleratorTable());
}

QList<int> ResourceModule::dialogIds() const
{
    // Lists the files present on each call, not the dialog cache, so an id listed here can still
    // give nullopt from dialog() when its file does not parse or holds another id.
    return d->fileIds(QStringLiteral("dialogs"), QStringLiteral(".json"));
}

QList<int> ResourceModule::bitmapIds() const
{
    return d->fileIds(QStringLiteral("bitmaps"), QStringLiteral(".png"));
}

QList<int> ResourceModule::iconIds() const
{
    // "<id>-16.png" does not read as an id, so each icon counts once.
    return d->fileIds(QStringLiteral("icons"), QStringLiteral(".png"));
}

QString LoadStringRes(int id)
{
    // Goes through current(), so the string comes from the module last given to setCurrent, or
    // from the built-in one.
    return ResourceModule::current().loadString(id);
}

} // namespace platform::resources
