#pragma once

#include <QApplication>

namespace tavelmor {

/// The application object of every program and test that shows windows. It sets the look, and catches what a handler
/// that forgot `Guarded` lets through.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tavelmor
