/*
 * Both functions first remove blanks and turn commas into points, then split at the last point:
 * FormatVersion keeps what precedes it and FormatBuildNumber what follows.
 */
#include "app/core/FormatVersion.h"

namespace {

QString Normalised(const QString& version)
{
    QString text = version;
    text.remove(u' ');
    text.replace(u',', u'.');
    return text;
}

} // namespace

QString FormatVersion(const QString& version)
{
    const QString text = Normalised(version);
    const qsizetype dot = text.lastIndexOf(u'.');
    // Without a point, e.g. "12", the whole text is the version.
    return dot < 0 ? text : text.left(dot);
}

QString FormatBuildNumber(const QString& version)
{
    const QString text = Normalised(version);
    const qsizetype dot = text.lastIndexOf(u'.');
    return dot < 0 ? QString() : text.mid(dot + 1);
}
