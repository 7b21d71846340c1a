/*
 * Keeps a process-wide list of registered runtime classes. Each CRuntimeClass adds itself on
 * construction and removes itself on destruction; FromName searches the list by name.
 */
#include "CRuntimeClass.h"

#include "FrameworkLog.h"

#include <QList>

#include <cstring>

namespace platform::framework {

namespace {

// Built on the first registration, so that it outlives every registered class.
QList<const CRuntimeClass*>& RuntimeClasses()
{
    static QList<const CRuntimeClass*> classes;
    return classes;
}

} // namespace

CRuntimeClass::CRuntimeClass(const char* className, Factory factory)
    : m_lpszClassName(className)
    , m_pfnCreateObject(factory)
{
    // A duplicate name is only warned about and is still appended, so FromName returns the one
    // registered first.
    if (FromName(className))
        qCWarning(lcFramework) << "runtime class" << className << "is registered twice";
    RuntimeClasses().append(this);
}

CRuntimeClass::~CRuntimeClass()
{
    RuntimeClasses().removeOne(this);
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (!className)
        return nullptr;
    for (const CRuntimeClass* runtimeClass : RuntimeClasses()) {
        // strcmp makes the match exact and case-sensitive.
        if (std::strcmp(runtimeClass->m_lpszClassName, className) == 0)
            return runtimeClass;
    }
    return nullptr;
}

} // namespace platform::framework
