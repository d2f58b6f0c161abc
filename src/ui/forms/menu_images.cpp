#include "ui/forms/menu_images.h"

#include "core/session/session.h"
#include "platform/turkish_text.h"
#include "platform/widgets/theme.h"

#include <QHash>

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
    return Images().codeOfEntry.value(QString("%1#%2#%3").arg(Session().GetUrunTipi() & productBits).arg(module).arg(program), unlisted);
}

QIcon MenuImage(const QString& imageCode)
{
    const QString icon = Images().iconOfCode.value(imageCode);
    return icon.isEmpty() ? QIcon() : ThemeIcon(icon);
}

} // namespace tavelmor
