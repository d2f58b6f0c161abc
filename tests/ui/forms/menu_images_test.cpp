/*
 * Checks how a menu entry gets its picture: module and program numbers give a four-digit code, and
 * the code gives an index into a list filled from PNG files. A colour conversion for pictures is
 * checked as well. The fixture points the installation's root at a temporary folder, so a test
 * finds only the pictures it wrote. GetImageIndex takes no list, so FillImageList has to run
 * before it.
 */
#include "ui/forms/menu_images.h"

#include "core/session/installation.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "support/company_fixture.h"

#include <QDir>
#include <QFile>
#include <QScopedValueRollback>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <optional>

namespace tavelmor {
namespace {

class MenuImages : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The rollback object puts the old root back when the fixture goes. The slash is needed
        // because paths are appended to the root as they are.
        root_.emplace(const_cast<Installation&>(Session().GetInstallation()).KokDizin, folder_.path() + "/");
        // QImage::save creates no folders, so the path has to exist before a picture is added.
        QDir(folder_.path()).mkpath("Ortak/KovrelMenuRc");
    }

    /// A picture of one colour in the installation's folder.
    void AddPicture(const QString& name, QColor colour) const
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(colour);
        // A failed ASSERT leaves only this helper; the test itself goes on.
        ASSERT_TRUE(image.save(TPngLoadHelper::Folder() + name + ".png"));
    }

    // Members are destroyed in reverse order, so the root is restored before the folder is
    // deleted.
    QTemporaryDir folder_;
    std::optional<QScopedValueRollback<QString>> root_;
};

TEST_F(MenuImages, EntriesHaveTheirCodesAndUnlistedOnesTheDefault)
{
    struct Case {
        int module, program;
        QString defaultCode;
        bool blankModuleEntries;
        QString code;
    };
    for (const Case& c : std::initializer_list<Case>{{12, -1, "", true, "0000"},
                                                     {12, -1, "", false, "0238"},
                                                     {12, 999, "0001", false, "0001"},
                                                     {12, 320, "", false, "0063"},
                                                     {12, 24, "", false, "0005"},
                                                     {24, -1, "", false, "0005"}})
        EXPECT_EQ(GetImageKod(c.module, c.program, c.defaultCode, c.blankModuleEntries), c.code)
            << c.module << " " << c.program;

    // Program 320 already has 0063 and keeps it, while the unlisted 998 takes the code added here.
    AddToImageList(0, 12, 320, "0999");
    AddToImageList(128, 12, 998, "0777");
    EXPECT_EQ(GetImageKod(12, 320), "0063");
    EXPECT_EQ(GetImageKod(12, 998), "0777");

    EXPECT_EQ(GetWidgetImageIndex("TFrmWidgetProject360"), 18);
    EXPECT_EQ(GetWidgetImageIndex("TfrmDashBoardWidget"), 17);
    EXPECT_EQ(GetWidgetImageIndex("TfrmOyunlastirma"), 25);
    EXPECT_EQ(GetWidgetImageIndex(""), 0);
}

TEST_F(MenuImages, TheDesktopsPicturesAreReadByFamilyAndFoundByCode)
{
    AddPicture("KOVRELMENURED_HESAP0117", Qt::red);
    AddPicture("KOVRELMENURED_FIS0124", Qt::green);
    AddPicture("KOVRELMENURED2_BASKA0063", Qt::blue);
    AddPicture("BASKA_AILE0066", Qt::blue);

    const TPngLoadHelper desktop("KOVRELMENURED");
    // The names come sorted, not in the order written, and KOVRELMENURED2 counts as another
    // family.
    EXPECT_THAT(desktop.ResourceNames(), testing::ElementsAre("KOVRELMENURED_FIS0124", "KOVRELMENURED_HESAP0117"));

    // The list starts with one null image, so a size of 2 after filling shows that the old content
    // was dropped.
    MenuImageList images{QImage()};
    FillImageList(images);
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(GetImageIndex("0117"), 1);
    EXPECT_EQ(images[GetImageIndex("0117")].pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(GetImageIndex("0124"), 0);
    // Index 0 is also the answer for a code that is not in the list, here one of another family,
    // and for an empty code.
    EXPECT_EQ(GetImageIndex("0063"), 0);
    EXPECT_EQ(GetImageIndex(""), 0);

    // One picture is found by its name, whatever its family.
    EXPECT_EQ(InsertImageToImgListFromResource(images, "BASKA_AILE0066"), 2);
    EXPECT_EQ(images[2].pixelColor(0, 0), QColor(Qt::blue));

    QFile broken(TPngLoadHelper::Folder() + "KOVRELMENURED_BOZUK0120.png");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("not a picture") > 0);
    broken.close();
    try {
        FillImageList(images);
        ADD_FAILURE() << "a broken picture was read";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message, " ResourceId not found KOVRELMENURED_BOZUK0120");
    }

    QDir(TPngLoadHelper::Folder()).removeRecursively();
    EXPECT_FALSE(TPngLoadHelper("KOVRELMENURED").Loaded());
    EXPECT_EQ(InsertImageToImgListFromResource(images, "KOVRELMENURED_FIS0124"), -1);
    // Without the folder, filling empties the list instead of throwing.
    FillImageList(images);
    EXPECT_TRUE(images.isEmpty());
}

TEST_F(MenuImages, AColourTurnsIntoAGradientFromTheTopLeftCorner)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(QColor(200, 0, 0));
    image.setPixelColor(9, 0, QColor(0, 0, 200));
    const QImage turned = ConvertColorSmoothly(image, QColor(200, 0, 0), QColor(0, 200, 0));
    EXPECT_EQ(turned.pixelColor(0, 0), QColor(200, 0, 0));
    // The corner lies 9√2 along a diagonal of 10√2, so nine tenths are turned: 200 × 0.1 = 20 and
    // 200 × 0.9 = 180.
    EXPECT_EQ(turned.pixelColor(9, 9), QColor(20, 180, 0));
    // Half-way along the diagonal's length: 200 × (1 - 5 / √200) = 129.3...
    EXPECT_EQ(turned.pixelColor(5, 0), QColor(129, 71, 0));
    // A pixel of another colour than the one replaced stays as it was.
    EXPECT_EQ(turned.pixelColor(9, 0), QColor(0, 0, 200));
}

} // namespace
} // namespace tavelmor
