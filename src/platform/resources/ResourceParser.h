// Reads the resource files' JSON into resource records; malformed input gives nothing.
#pragma once

#include "ResourceTypes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace platform::resources::parser {

// Each returns an empty table or std::nullopt (and logs under lcResources) for malformed input.
// `source` names the file in the log.
QHash<int, QString> strings(const QByteArray& json, const QString& source);
QHash<int, QList<MenuItem>> menus(const QByteArray& json, const QString& source);
QHash<int, ToolBarResource> toolBars(const QByteArray& json, const QString& source);
QHash<int, QList<Accelerator>> accelerators(const QByteArray& json, const QString& source);
std::optional<DialogTemplate> dialog(const QByteArray& json, const QString& source);

} // namespace platform::resources::parser
