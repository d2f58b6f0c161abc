#pragma once

#include <QString>

namespace tavelmor {

/// Whether the version that the host vouches for has reached that release. Features that came later ask this.
bool IsVersionAtLeast(int major, int minor, int release, bool useFileVersion = false);
bool IsVersionAtLeast502();
bool IsVersionAtLeast5010();
/// The commercial line, from 9.0.57 on.
bool IsVersion957Line0();
/// "009.000.034" for width 3; a wider number is not cut.
QString VersionToPaddedStr(int major, int minor, int release, int width);

struct FileVersion {
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;

    /// "2.0.2.5"; what is missing is 0.
    static FileVersion Parse(const QString& text);
    QString ToString() const;
};

/// This module's version or, given a shared library, the one in the name of its real file ("libx.so.2.0.2.5").
/// All zeros when there is none.
FileVersion GetFileVersion(const QString& fileName = {});
QString GetFileVersionStr(const QString& fileName = {});

} // namespace tavelmor
