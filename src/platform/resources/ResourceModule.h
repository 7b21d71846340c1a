// A set of resources addressed by numeric id: the built-in module or one from a resource library.
#pragma once

#include "ResourceTypes.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <memory>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcResources)

namespace platform::resources {

class ResourceModuleData;

// Resources are parsed on first use and cached; a malformed file reads as missing resources.
// Use from the GUI thread.
class ResourceModule
{
public:
    explicit ResourceModule(const QString& root, const QString& libraryPath = QString());
    ~ResourceModule();
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    static ResourceModule& builtIn();               // the compiled-in Serbian module
    static ResourceModule& current();               // builtIn() unless another module was made current
    static void setCurrent(ResourceModule* module); // nullptr = back to builtIn(); not owned

    // Loads a resource library by name or path. A bare name is looked for in the program's folder
    // first, then by the system's library search. nullptr when it does not load or lacks the exports.
    // The library stays loaded until the process ends.
    static std::unique_ptr<ResourceModule> loadLibrary(const QString& name);

    QString root() const;         // ":/res" or the library's root
    QString libraryPath() const;  // the loaded file; empty for the built-in module
    QString languageName() const; // the library's exported language name; empty when built in

    QString loadString(int id) const; // empty when missing
    bool hasString(int id) const;
    std::optional<DialogTemplate> dialog(int id) const;
    std::optional<QList<MenuItem>> menu(int id) const;
    std::optional<ToolBarResource> toolBar(int id) const;
    QList<Accelerator> accelerators(int id) const;
    QImage bitmap(int id) const;                // null when missing
    QIcon icon(int id) const;                   // null when missing; includes <id>-16.png when present
    QImage iconImage(int id, QSize size) const; // null when missing

    // Every id of each kind (sorted), for checks that two modules answer the same ids.
    QList<int> stringIds() const;
    QList<int> menuIds() const;
    QList<int> toolBarIds() const;
    QList<int> acceleratorIds() const;
    QList<int> dialogIds() const;
    QList<int> bitmapIds() const;
    QList<int> iconIds() const;

private:
    std::unique_ptr<ResourceModuleData> d;
};

// current().loadString(id)
QString LoadStringRes(int id);

} // namespace platform::resources
