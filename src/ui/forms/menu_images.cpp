/*
 * Finds the picture of a menu entry in two steps: product type, module and program give an image
 * code, and the code gives either a picture of the installation or a theme icon. The text resource
 * is parsed once, on first use, into tables that all the lookups share. `AddToImageList` adds
 * entries to them, and `FillImageList` records where each code's picture stands in the list it
 * fills. `MenuImage` fills a list of its own on its first call, while `GetImageIndex` gives places
 * only after some call of `FillImageList`.
 */
#include "ui/forms/menu_images.h"

#include "core/session/installation.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "platform/widgets/theme.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPixmap>

#include <cmath>

namespace tavelmor {
namespace {

const QString kDesktopFamily = "KOVRELMENURED";
constexpr int kCodeLength = 4;

// `codeOfEntry` is keyed by `EntryKey`; the other two are keyed by the image code it yields.
struct MenuImages {
    QHash<QString, QString> codeOfEntry;
    QHash<QString, QString> iconOfCode;
    /// Of the list that `FillImageList` filled last.
    QHash<QString, int> indexOfCode;
};

QString EntryKey(int productType, int module, int program)
{
    // Only the low seven bits of the product type count, so types 1 and 129 share their entries:
    // product 129, module 3, program 12 gives "1#3#12".
    constexpr int productBits = 127;
    return QString("%1#%2#%3").arg(productType & productBits).arg(module).arg(program);
}

// The reference is to the one shared instance and can be written through, which is how later
// additions reach every lookup.
MenuImages& Images()
{
    static MenuImages images = [] {
        MenuImages read;
        for (const QString& line : ReadTextFile(":/ui/forms/menu_images.txt").split('\n', Qt::SkipEmptyParts)) {
            if (line.startsWith('#'))
                continue;
            // `simplified` reduces runs of blanks to one, so columns may be padded. Each line
            // needs three parts: code, icon, and entries written as `EntryKey` writes them. An
            // entry listed twice takes the code of the later line.
            const QStringList parts = line.simplified().split(" | ");
            read.iconOfCode[parts[0]] = parts[1];
            for (const QString& entry : parts[2].split(' '))
                read.codeOfEntry[entry] = parts[0];
        }
        return read;
    }();
    return images;
}

} // namespace

QString GetImageKod(int module, int program, const QString& defaultCode, bool blankModuleEntries)
{
    const QString unlisted = defaultCode.isEmpty() ? "0000" : defaultCode;
    // A module's own entry stops here before the table is asked, even if the table lists it.
    if (program == -1 && blankModuleEntries)
        return unlisted;
    return Images().codeOfEntry.value(EntryKey(Session().GetUrunTipi(), module, program), unlisted);
}

void AddToImageList(int productType, int module, int program, const QString& imageCode)
{
    // The codes read from the resource win over those added here, and of two additions for one
    // entry the first wins.
    if (const QString key = EntryKey(productType, module, program); !Images().codeOfEntry.contains(key))
        Images().codeOfEntry.insert(key, imageCode);
}

QIcon MenuImage(const QString& imageCode)
{
    // The installation's pictures are read once, on the first call.
    static const MenuImageList desktop = [] {
        MenuImageList images;
        // A picture that cannot be read raises out of `FillImageList` before any code gets its
        // place. The half-filled list is then dropped, so that the icons come from the theme.
        if (!Guarded([&] { FillImageList(images); }))
            images.clear();
        return images;
    }();
    // The default is -1 because 0 is a real place. The upper bound matters since the places are
    // shared, and another call of `FillImageList` may have recorded more pictures than this list
    // holds.
    if (const int index = Images().indexOfCode.value(imageCode, -1); index >= 0 && index < desktop.size())
        return QIcon(QPixmap::fromImage(desktop[index]));
    const QString icon = Images().iconOfCode.value(imageCode);
    return icon.isEmpty() ? QIcon() : ThemeIcon(icon);
}

TPngLoadHelper::TPngLoadHelper(const QString& filter) : folder_(Folder())
{
    // An empty path would make `QDir` list the current directory, so the names stay empty without
    // a folder.
    if (!Loaded())
        return;
    const QDir pictures(folder_);
    // The order by name fixes the order of `names_`, and with it each picture's place in the list.
    for (const QFileInfo& file : pictures.entryInfoList({"*.png", "*.PNG"}, QDir::Files, QDir::Name)) {
        const QString name = file.completeBaseName();
        // "KOVRELMENURED2_0117" is not of the family "KOVRELMENURED"; a name without "_" has an empty family.
        const qsizetype cut = name.indexOf(u'_');
        if ((cut < 0 ? QString() : name.left(cut)) == filter)
            names_ << name;
    }
}

QString TPngLoadHelper::Folder()
{
    // The folder's name is appended as it is, so the shared folder's path has to end in a
    // separator. Without a session there is no installation to ask.
    return HasSession() ? Session().GetInstallation().OrtakDizin() + "KovrelMenuRc/" : QString();
}

bool TPngLoadHelper::Loaded() const
{
    return !folder_.isEmpty() && QFileInfo(folder_).isDir();
}

const QStringList& TPngLoadHelper::ResourceNames() const
{
    return names_;
}

void TPngLoadHelper::ClearResourceNameList()
{
    names_.clear();
}

int TPngLoadHelper::InsertImageToImgListFromResource(MenuImageList& images, const QString& name) const
{
    if (!Loaded())
        return -1;
    QImage image;
    // The picture is loaded before the list is touched, so a failure leaves the list as it was.
    if (!image.load(folder_ + name + ".png", "PNG"))
        RaiseWarning(" ResourceId not found " + name);
    images << image;
    return int(images.size()) - 1;
}

int TPngLoadHelper::InsertImageToImgListFromResource(MenuImageList& images) const
{
    int last = -1;
    for (const QString& name : names_)
        last = InsertImageToImgListFromResource(images, name);
    return last;
}

void FillImageList(MenuImageList& images)
{
    const TPngLoadHelper helper(kDesktopFamily);
    // Starting from an empty list makes place n in `images` belong to name n in `ResourceNames`,
    // on which the loop below relies.
    images.clear();
    helper.InsertImageToImgListFromResource(images);
    // A code that has its place already keeps it.
    for (int index = 0; index < helper.ResourceNames().size(); ++index) {
        // "KOVRELMENURED_0117" gives "0117". When two names end in the same code, the first in
        // name order gets the place.
        if (const QString code = helper.ResourceNames()[index].right(kCodeLength); !Images().indexOfCode.contains(code))
            Images().indexOfCode.insert(code, index);
    }
}

int InsertImageToImgListFromResource(MenuImageList& images, const QString& name)
{
    // The filter decides only which names are listed, and this overload reads none of them, so an
    // empty one will do.
    return TPngLoadHelper({}).InsertImageToImgListFromResource(images, name);
}

int GetImageIndex(const QString& imageCode)
{
    return Images().indexOfCode.value(imageCode, 0);
}

int GetWidgetImageIndex(const QString& className)
{
    static const QStringList widgets = {"TMenuSearchWidget",
                                        "TfrmIstekCevap",
                                        "TDesktopRssWidget",
                                        "TfrmTRHarita",
                                        "TfrmAcikIsGoster",
                                        "TFrmSMS3Sender",
                                        "TSPCIzlemeForm",
                                        "TFrmCalculator",
                                        "TFrmNotes",
                                        "TFrmDovizWid",
                                        "TFrmWidgetWeather",
                                        "TfrmLogW",
                                        "TfrmWidgetNotification",
                                        "TfrmWidgetIM",
                                        "TFrmReminderWid",
                                        "TfrmTasks",
                                        "TfrmDashBoardWidget",
                                        "TFrmWidgetProject360",
                                        "TfrmCekSenetWidget",
                                        "TfrmLastForms",
                                        "TfrmTaskManager",
                                        "TfrmCarbonFootprint",
                                        "TfrmTahsilatOdemeWidget",
                                        "TfrmVideoList",
                                        "TfrmOyunlastirma"};
    // The position in the list is the result, so the order must be kept: "TMenuSearchWidget" gives
    // 1, "TfrmOyunlastirma" 25, and an unknown class -1 + 1 = 0.
    return int(widgets.indexOf(className)) + 1;
}

// The image is taken by value, so the caller's own stays unchanged.
QImage ConvertColorSmoothly(QImage image, QColor from, QColor to)
{
    // Nearness is that of the colours as they are stored, 0x00BBGGRR.
    constexpr int nearEnough = 66816;
    // A step of blue weighs 65536, one of green 256 and one of red 1. One step of blue with five
    // of green in the same direction makes 66816, which is still near enough; two of blue alone
    // make 131072, which is not.
    const auto stored = [](QColor color) { return color.blue() << 16 | color.green() << 8 | color.red(); };
    const double diagonal = std::hypot(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(stored(pixel) - stored(from)) > nearEnough)
                continue;
            // The share grows with the distance from the upper left corner. In an image of 30 by
            // 40 the diagonal is 50, so the pixel (15, 20) has the share 0.5, and a channel going
            // from 0 to 200 becomes 100. Mixing starts from `from`, not from the pixel's own
            // shade; only its alpha is kept.
            const auto mix = [share = std::hypot(x, y) / diagonal](int a, int b) {
                return int(std::nearbyint(a + (b - a) * share));
            };
            image.setPixelColor(
                x, y,
                {mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()), pixel.alpha()});
        }
    }
    return image;
}

} // namespace tavelmor
