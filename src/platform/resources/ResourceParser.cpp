/*
 * Turns the JSON text of resource files into the records of ResourceTypes.h. The four table
 * readers share idTable: it parses one top-level object, turns each decimal key into an id and
 * hands each value to a per-kind reader, so one bad entry is dropped with a warning while the rest
 * of the table loads. dialog reads a single template object instead, and there any malformed
 * control rejects the whole template. Every failure is logged under lcResources with the source
 * name and yields an empty table or std::nullopt, never a partial record.
 */
#include "ResourceParser.h"
#include "ResourceModule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace platform::resources::parser {

namespace {

std::optional<QJsonObject> parseObject(const QByteArray& json, const QString& source)
{
    // fromJson reports syntax errors here; the byte offset goes into the warning so a broken file
    // can be located.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcResources) << source << "is not valid JSON:" << error.errorString() << "at" << error.offset;
        return std::nullopt;
    }
    // Valid JSON whose top level is an array or scalar is still rejected, since every reader needs
    // keyed members.
    if (!doc.isObject()) {
        qCWarning(lcResources) << source << "does not hold a JSON object";
        return std::nullopt;
    }
    return doc.object();
}

// A table key is a decimal id; anything else is skipped.
std::optional<int> idOf(const QString& key, const QString& source)
{
    // The key is read as a base-10 number: "101" gives 101, while a key such as "abc" fails and
    // that entry is skipped.
    bool ok = false;
    const int id = key.toInt(&ok);
    if (!ok) {
        qCWarning(lcResources) << source << "has a key that is not an id:" << key;
        return std::nullopt;
    }
    return id;
}

// Fills a and b only on success; a value that is not an array of exactly two numbers leaves them
// untouched and returns false.
bool intPair(const QJsonValue& value, int& a, int& b)
{
    const QJsonArray array = value.toArray();
    if (array.size() != 2 || !array[0].isDouble() || !array[1].isDouble())
        return false;
    a = array[0].toInt();
    b = array[1].toInt();
    return true;
}

// A missing or non-array value gives an empty list, and a non-string entry becomes an empty string
// rather than being dropped.
QStringList stringList(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& v : value.toArray())
        list << v.toString();
    return list;
}

// Recursive: any malformed item, at any depth, rejects the whole menu. Nesting deeper than 16
// popups is refused, which bounds the recursion on hostile or looping-by-hand data.
std::optional<QList<MenuItem>> menuItems(const QJsonValue& value, int depth)
{
    if (!value.isArray() || depth > 16)
        return std::nullopt;
    QList<MenuItem> items;
    for (const QJsonValue& v : value.toArray()) {
        if (!v.isObject())
            return std::nullopt;
        const QJsonObject o = v.toObject();
        MenuItem item;
        // The separator flag is tested first, so an item marked as a separator is one even if it
        // also has "items" or "id".
        if (o.value(QLatin1String("separator")).toBool()) {
            item.kind = MenuItem::Separator;
        } else if (o.contains(QLatin1String("items"))) {
            auto children = menuItems(o.value(QLatin1String("items")), depth + 1);
            if (!children)
                return std::nullopt;
            item.kind = MenuItem::Popup;
            item.text = o.value(QLatin1String("text")).toString();
            item.items = *children;
        } else {
            // A command needs a numeric id; text and the default flag are optional.
            if (!o.value(QLatin1String("id")).isDouble())
                return std::nullopt;
            item.kind = MenuItem::Command;
            item.text = o.value(QLatin1String("text")).toString();
            item.id = o.value(QLatin1String("id")).toInt();
            item.isDefault = o.value(QLatin1String("default")).toBool();
        }
        items << item;
    }
    return items;
}

std::optional<DialogControl> control(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    // The rect must have four entries (x, y, width, height) and kind must be a string; every other
    // member is optional.
    const QJsonArray rect = o.value(QLatin1String("rect")).toArray();
    if (rect.size() != 4 || !o.value(QLatin1String("kind")).isString())
        return std::nullopt;
    DialogControl c;
    // A control without an id gets -1, matching the DialogControl default.
    c.id = o.value(QLatin1String("id")).toInt(-1);
    c.kind = o.value(QLatin1String("kind")).toString();
    c.text = o.value(QLatin1String("text")).toString();
    c.rect = QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt());
    c.styles = stringList(o.value(QLatin1String("styles")));
    c.image = o.value(QLatin1String("image")).toInt();
    c.imageKind = o.value(QLatin1String("imagekind")).toString();
    c.items = stringList(o.value(QLatin1String("items")));
    // Only an object is kept as initialisation data; it is stored re-serialised as compact JSON,
    // and any other value leaves data empty.
    const QJsonValue data = o.value(QLatin1String("data"));
    if (data.isObject())
        c.data = QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact);
    return c;
}

// A table keyed by decimal ids: read turns each entry into its value or nullopt (the entry is
// dropped, with a warning naming what).
template<class T, class Read>
QHash<int, T> idTable(const QByteArray& json, const QString& source, const char* what, Read read)
{
    // T must be given explicitly, since it cannot be deduced from read. A file that is not a JSON
    // object yields an empty table, having been logged by parseObject.
    QHash<int, T> table;
    const auto object = parseObject(json, source);
    if (!object)
        return table;
    for (auto it = object->begin(); it != object->end(); ++it) {
        const auto id = idOf(it.key(), source);
        if (!id)
            continue;
        // The id is passed to read as well, so a reader can name the table in its own warnings.
        if (std::optional<T> value = read(it.value(), *id))
            table.insert(*id, *value);
        else
            qCWarning(lcResources) << source << "has a malformed" << what << *id;
    }
    return table;
}

} // namespace

QHash<int, QString> strings(const QByteArray& json, const QString& source)
{
    // Only string values are kept; a number or object under an id is dropped as a malformed
    // string.
    return idTable<QString>(json, source, "string", [](const QJsonValue& value, int) -> std::optional<QString> {
        if (!value.isString())
            return std::nullopt;
        return value.toString();
    });
}

QHash<int, QList<MenuItem>> menus(const QByteArray& json, const QString& source)
{
    return idTable<QList<MenuItem>>(json, source, "menu",
                                    [](const QJsonValue& value, int) { return menuItems(value, 0); });
}

// A value that is not an object reads as an empty object, so the size check fails and the toolbar
// is dropped.
QHash<int, ToolBarResource> toolBars(const QByteArray& json, const QString& source)
{
    return idTable<ToolBarResource>(
        json, source, "toolbar", [](const QJsonValue& value, int) -> std::optional<ToolBarResource> {
            const QJsonObject o = value.toObject();
            int w = 0;
            int h = 0;
            if (!intPair(o.value(QLatin1String("size")), w, h) || !o.value(QLatin1String("buttons")).isArray())
                return std::nullopt;
            ToolBarResource bar;
            bar.size = QSize(w, h);
            // A button that is not a number reads as 0, which the toolbar treats as a separator.
            for (const QJsonValue& b : o.value(QLatin1String("buttons")).toArray())
                bar.buttons << b.toInt();
            return bar;
        });
}

QHash<int, QList<Accelerator>> accelerators(const QByteArray& json, const QString& source)
{
    // This reader never rejects a table: a bad key or id drops just that accelerator, and a value
    // that is not an array gives an empty table that is still stored.
    return idTable<QList<Accelerator>>(
        json, source, "accelerator table",
        [&source](const QJsonValue& value, int id) -> std::optional<QList<Accelerator>> {
            QList<Accelerator> keys;
            for (const QJsonValue& v : value.toArray()) {
                const QJsonObject o = v.toObject();
                // Keys are written in portable text, for example "Ctrl+S"; text that does not
                // parse gives an empty sequence and the entry is skipped.
                const QKeySequence key =
                    QKeySequence::fromString(o.value(QLatin1String("key")).toString(), QKeySequence::PortableText);
                if (key.isEmpty() || !o.value(QLatin1String("id")).isDouble()) {
                    qCWarning(lcResources) << source << "has a malformed accelerator in table" << id;
                    continue;
                }
                keys << Accelerator{key, o.value(QLatin1String("id")).toInt()};
            }
            return keys;
        });
}

std::optional<DialogTemplate> dialog(const QByteArray& json, const QString& source)
{
    const auto object = parseObject(json, source);
    if (!object)
        return std::nullopt;
    const QJsonObject& o = *object;
    DialogTemplate t;
    int w = 0;
    int h = 0;
    const QJsonArray font = o.value(QLatin1String("font")).toArray();
    // A template needs a numeric id, a two-number size, a two-entry font and a controls array;
    // caption and styles are optional.
    if (!o.value(QLatin1String("id")).isDouble() || !intPair(o.value(QLatin1String("size")), w, h) || font.size() != 2
        || !o.value(QLatin1String("controls")).isArray()) {
        qCWarning(lcResources) << source << "is not a dialog template";
        return std::nullopt;
    }
    t.id = o.value(QLatin1String("id")).toInt();
    t.caption = o.value(QLatin1String("caption")).toString();
    t.size = QSize(w, h);
    t.fontFace = font[0].toString();
    // A font size that is not a number falls back to 8 points.
    t.fontPointSize = font[1].toInt(8);
    t.styles = stringList(o.value(QLatin1String("styles")));
    for (const QJsonValue& v : o.value(QLatin1String("controls")).toArray()) {
        const auto c = control(v);
        // One malformed control rejects the whole template rather than showing a dialog with a
        // control missing.
        if (!c) {
            qCWarning(lcResources) << source << "has a malformed control";
            return std::nullopt;
        }
        t.controls << *c;
    }
    return t;
}

} // namespace platform::resources::parser
