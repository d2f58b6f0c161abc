#include "core/lib/version.h"

#include "core/session/session.h"

#include <QFileInfo>
#include <QVersionNumber>

namespace tavelmor {

bool IsVersionAtLeast(int major, int minor, int release, bool useFileVersion)
{
    const TOnayliVer wanted{major, minor, release};
    if (!useFileVersion)
        return (HasSession() ? Session().OnayliVer : TOnayliVer()) >= wanted;
    const FileVersion own = GetFileVersion();
    return TOnayliVer{own.major, own.minor, own.release} >= wanted;
}

bool IsVersionAtLeast502()
{
    return IsVersionAtLeast(5, 0, 2);
}

bool IsVersionAtLeast5010()
{
    return IsVersionAtLeast(5, 0, 10);
}

bool IsVersion957Line0()
{
    return Session().GetUrunTipi() == ptCommercial && IsVersionAtLeast(9, 0, 57);
}

QString VersionToPaddedStr(int major, int minor, int release, int width)
{
    return QString::asprintf("%0*d.%0*d.%0*d", width, major, width, minor, width, release);
}

FileVersion FileVersion::Parse(const QString& text)
{
    const QVersionNumber number = QVersionNumber::fromString(text);
    return {number.segmentAt(0), number.segmentAt(1), number.segmentAt(2), number.segmentAt(3)};
}

QString FileVersion::ToString() const
{
    return QString::asprintf("%d.%d.%d.%d", major, minor, release, build);
}

FileVersion GetFileVersion(const QString& fileName)
{
    if (fileName.isEmpty())
        return FileVersion::Parse(TAVELMOR_VERSION);
    return FileVersion::Parse(QFileInfo(QFileInfo(fileName).canonicalFilePath()).fileName().section(".so.", 1));
}

QString GetFileVersionStr(const QString& fileName)
{
    return GetFileVersion(fileName).ToString();
}

} // namespace tavelmor
