// Classes made from their names: pages, frames and views that are "dynamically creatable".
#pragma once

#include <QObject>

#include <type_traits>

namespace platform::framework {

// One per creatable class, registered by name while the program starts. Use from the GUI thread.
class CRuntimeClass
{
public:
    using Factory = QObject* (*)();

    CRuntimeClass(const char* className, Factory factory);
    ~CRuntimeClass();
    CRuntimeClass(const CRuntimeClass&) = delete;
    CRuntimeClass& operator=(const CRuntimeClass&) = delete;

    // A new object of the class with no parent: the caller owns it.
    QObject* CreateObject() const { return m_pfnCreateObject(); }
    // The registered class of that name (exact, case-sensitive), or nullptr.
    static const CRuntimeClass* FromName(const char* className);

    const char* const m_lpszClassName;
    const Factory m_pfnCreateObject;
};

} // namespace platform::framework

// In the class body: the class's runtime class and its GetRuntimeClass.
#define DECLARE_DYNCREATE(class_name)                                                                                  \
public:                                                                                                                \
    static const ::platform::framework::CRuntimeClass class##class_name;                                               \
    static QObject* CreateObject();                                                                                    \
    const ::platform::framework::CRuntimeClass* GetRuntimeClass() const                                                \
    {                                                                                                                  \
        return &class##class_name;                                                                                     \
    }

// Once, in the class's source file: registers the class under its name.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                               \
    static_assert(std::is_base_of_v<base_class_name, class_name>);                                                     \
    QObject* class_name::CreateObject()                                                                                \
    {                                                                                                                  \
        return new class_name;                                                                                         \
    }                                                                                                                  \
    const ::platform::framework::CRuntimeClass class_name::class##class_name(#class_name, &class_name::CreateObject);
