#pragma once

#include <QTemporaryDir>

namespace tavelmor {

/// Keeps a test process away from the user's display, books and settings: offscreen, with a throw-away TAVELMOR_HOME.
/// Made before the application object.
class TestHome {
public:
    TestHome();

    QString Path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};

} // namespace tavelmor
