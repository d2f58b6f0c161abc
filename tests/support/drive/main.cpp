/*
 * Plays the one scenario file named on the command line; exits with 2 on wrong usage, 1 on a
 * standard exception, otherwise with what the run returns.
 */
#include "platform/widgets/application.h"
#include "support/drive/scenario.h"
#include "support/test_home.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace tavelmor;
    // Made before the application, so it is destroyed after it.
    const TestHome home;
    const Application application(argc, argv);

    QStringList arguments = QCoreApplication::arguments().mid(1);
    // The flag may stand anywhere, even twice; whatever else remains must be exactly one argument.
    const bool showTimes = arguments.removeAll("--times") > 0;
    if (arguments.size() != 1) {
        std::fputs("Usage: tavelmor-drive [--times] FILE.scn\n", stderr);
        return 2;
    }
    try {
        return Scenario(arguments.first(), showTimes).Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(arguments.first()), error.what());
        return 1;
    }
}
