// Classes made from their names.
#include "platform/framework/CPropertyPage.h"
#include "platform/framework/CRuntimeClass.h"

#include <memory>

#include <gtest/gtest.h>

using namespace platform::framework;

namespace {

// DECLARE_DYNCREATE and IMPLEMENT_DYNCREATE register the class under its name with CPropertyPage
// as its base; Q_OBJECT gives it its own metaObject, which needs the moc include at the end.
class CPP_RuntimeSample final : public CPropertyPage
{
    Q_OBJECT
    DECLARE_DYNCREATE(CPP_RuntimeSample)
public:
    CPP_RuntimeSample() : CPropertyPage(4242) {}
};

IMPLEMENT_DYNCREATE(CPP_RuntimeSample, CPropertyPage)

} // namespace

TEST(CRuntimeClass, CreatesARegisteredClassFromItsName)
{
    // The lookup goes by the exact class name.
    const CRuntimeClass* runtimeClass = CRuntimeClass::FromName("CPP_RuntimeSample");
    ASSERT_NE(runtimeClass, nullptr);
    EXPECT_STREQ(runtimeClass->m_lpszClassName, "CPP_RuntimeSample");
    // CreateObject builds a default instance, with template id 4242 from the constructor and no
    // parent, and the unique_ptr owns it.
    std::unique_ptr<QObject> object(runtimeClass->CreateObject());
    auto* page = qobject_cast<CPropertyPage*>(object.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTemplateId(), 4242);
    EXPECT_EQ(page->parent(), nullptr);
    EXPECT_EQ(static_cast<CPP_RuntimeSample*>(page)->GetRuntimeClass(), runtimeClass);
    EXPECT_STREQ(object->metaObject()->className(), "CPP_RuntimeSample");
}

TEST(CRuntimeClass, UnknownNamesFindNothing)
{
    for (const char* name : {"cpp_runtimesample", "CPP_RuntimeSample ", "", "CPropertyPage"})
        EXPECT_EQ(CRuntimeClass::FromName(name), nullptr) << name;
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
}

#include "RuntimeClassTest.moc"
