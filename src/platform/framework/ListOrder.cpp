#include "ListOrder.h"

#include <QCollator>
#include <QLocale>

#include <optional>

namespace platform::framework {

int CompareListStrings(const QString& a, const QString& b)
{
    // Opening a collator costs far more than a comparison: one per thread, made again when the
    // default locale changes.
    thread_local std::optional<QCollator> collator;
    const QLocale locale;
    if (!collator || collator->locale() != locale) {
        collator.emplace(locale);
        collator->setCaseSensitivity(Qt::CaseInsensitive);
    }
    return collator->compare(a, b);
}

} // namespace platform::framework
