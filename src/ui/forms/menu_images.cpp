#include "ui/forms/menu_images.h"

#include "core/session/session.h"
#include "platform/turkish_text.h"
#include "platform/widgets/theme.h"

#include <QHash>

#include <cmath>

namespace tavelmor {
namespace {

struct MenuImages {
    QHash<QString, QString> codeOfEntry;
    QHash<QString, QString> iconOfCode;
};

const MenuImages& Images()
{
    static const MenuImages images = [] {
        MenuImages read;
        for (const QString& line : ReadTextFile(":/ui/forms/menu_images.txt").split('\n', Qt::SkipEmptyParts)) {
            if (line.startsWith('#'))
                continue;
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
    constexpr int productBits = 127;
    const QString unlisted = defaultCode.isEmpty() ? "0000" : defaultCode;
    if (program == -1 && blankModuleEntries)
        return unlisted;
    return Images().codeOfEntry.value(
        QString("%1#%2#%3").arg(Session().GetUrunTipi() & productBits).arg(module).arg(program), unlisted);
}

QIcon MenuImage(const QString& imageCode)
{
    const QString icon = Images().iconOfCode.value(imageCode);
    return icon.isEmpty() ? QIcon() : ThemeIcon(icon);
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
    return int(widgets.indexOf(className)) + 1;
}

QImage ConvertColorSmoothly(QImage image, QColor from, QColor to)
{
    // Nearness is that of the colours as they are stored, 0x00BBGGRR.
    constexpr int nearEnough = 66816;
    const auto stored = [](QColor color) { return color.blue() << 16 | color.green() << 8 | color.red(); };
    const double diagonal = std::hypot(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(stored(pixel) - stored(from)) > nearEnough)
                continue;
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
