#include "platform/widgets/application.h"

#include "platform/errors.h"
#include "platform/widgets/theme.h"

namespace tavelmor {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    ApplyTheme();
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
