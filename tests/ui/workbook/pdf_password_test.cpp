#include "ui/workbook/pdf_password.h"

#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include <qpdf/qpdf-c.h>

namespace tavelmor {
namespace {

bool Opens(const QString& file, const char* password)
{
    qpdf_data pdf = qpdf_init();
    qpdf_read(pdf, qPrintable(file), password);
    const bool opened = qpdf_get_error(pdf) == nullptr;
    qpdf_cleanup(&pdf);
    return opened;
}

TEST(PdfPassword, AProtectedFileOpensOnlyWithItsPassword)
{
    const QString file = HomePath("mutabakat.pdf");
    // A run of the test before, in the same process, leaves its protected file in the same home.
    QFile::remove(file);
    EXPECT_FALSE(SetPdfPassword(file, "şifre"));
    WriteTextFile(file, "no document");
    EXPECT_THROW(SetPdfPassword(file, "şifre"), EFileError);

    {
        QPdfWriter pdf(file);
        QPainter(&pdf).drawLine(0, 0, 100, 100);
    }
    EXPECT_TRUE(SetPdfPassword(file, "şifre"));
    EXPECT_FALSE(Opens(file, ""));
    EXPECT_TRUE(Opens(file, "şifre"));
}

} // namespace
} // namespace tavelmor
