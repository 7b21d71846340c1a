// A small Holmbrak database, an MDI frame and the preview template, shared by the preview tests.
#pragma once

#include "PgTestDatabase.h"
#include "browser/C_PreviewForm.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CMultiDocTemplate.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace browsertest {

// Row indexes of the fixture's registrations in the list, in time order.
enum Row { Ana, Petar, Sensor, Stranger, Mira, Nada, Expired, NoData, AnaLate, RowCount };

class PreviewTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the fixture's range, 2024-03-07 00:00 to 23:59, as the saved values.
    static void SaveFixtureRange();
    // Opens a preview and returns its form.
    browser::C_PreviewForm* OpenPreview();
    // Selects item (deselecting the previous) as the operator does.
    static void Select(browser::C_PreviewForm* form, int item);
    // True when the picture holds exactly the resource bitmap.
    static bool ShowsBitmap(const browser::CStaticPic* picture, int bitmapId);

    static QImage MakePhoto(QColor color);
    static QByteArray Jpeg(const QImage& image);

    static inline testsupport::PgTestDatabase* s_db = nullptr;
    static inline platform::framework::CMDIFrameWnd* s_frame = nullptr;
    // Each test has a template of its own, as each start of the program has: titles count from 1.
    std::unique_ptr<platform::framework::CMultiDocTemplate> m_template;
    QTemporaryDir m_photos;
    int m_messageBoxes = 0;

private:
    static void FillDatabase();
};

} // namespace browsertest
