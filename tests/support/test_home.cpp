#include "support/test_home.h"

#include <QDir>
#include <QFile>

namespace tavelmor {

TestHome::TestHome() : folder_(QDir::tempPath() + "/tavelmor-home-XXXXXX")
{
    // Without this the offscreen screen is 800 by 800, and windows shrink to fit it. TAVELMOR_TEST_SCREEN=1366x768
    // gives pictures the size of a small office screen.
    const QStringList size = qEnvironmentVariable("TAVELMOR_TEST_SCREEN", "1600x1000").split('x');
    const int width = size.value(0).toInt(), height = size.value(1).toInt();
    QFile screen(folder_.filePath("screen.json"));
    screen.open(QIODevice::WriteOnly);
    screen.write(QString(R"({"screens": [{"name": "test", "width": %1, "height": %2, "logicalDpi": 96, )"
                         R"("logicalBaseDpi": 96}]})")
                     .arg(width > 0 ? width : 1600)
                     .arg(height > 0 ? height : 1000)
                     .toUtf8());
    screen.close();

    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
    for (const char* variable : {"TAVELMOR_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, QFile::encodeName(Path()));
}

} // namespace tavelmor
