#include "platform/widgets/application.h"

#include "platform/errors.h"
#include "platform/widgets/theme.h"

namespace tavelmor {

namespace {

/// The HTML engine is loaded later, but needs this from before the application exists.
int& SharingGraphicsContexts(int& argc)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return argc;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(SharingGraphicsContexts(argc), argv)
{
    ApplyTheme(arguments());
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException();
        return true;
    }
}

} // namespace tavelmor
