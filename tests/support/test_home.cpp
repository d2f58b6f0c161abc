#include "support/test_home.h"

#include <QDir>
#include <QFile>

namespace tavelmor {

TestHome::TestHome() : folder_(QDir::tempPath() + "/tavelmor-home-XXXXXX")
{
    // Without this the offscreen screen is 800 by 800, and windows shrink to fit it.
    QFile screen(folder_.filePath("screen.json"));
    screen.open(QIODevice::WriteOnly);
    screen.write(
        R"({"screens": [{"name": "test", "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    screen.close();

    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
    for (const char* variable : {"TAVELMOR_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, QFile::encodeName(Path()));
}

} // namespace tavelmor
