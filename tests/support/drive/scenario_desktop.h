#pragma once

#include "ui/forms/desktop.h"

#include <memory>

class QMainWindow;
class QMdiArea;

namespace tavelmor {

/// Windows open inside one main window, as the host shows them, so that the keyboard comes and goes between them and
/// the boxes over them as it does for a user.
class ScenarioDesktop : public IDesktop {
public:
    ScenarioDesktop();
    ~ScenarioDesktop() override;

    QWidget* MainWindow() override;
    QWidget* WindowArea() override;
    QWidget* Embed(TBasisKovForm& window) override;
    void BringToFront(TBasisKovForm& window) override;
    void SetNavigatorButton(NavButton, bool) override {}

private:
    std::unique_ptr<QMainWindow> window_;
    QMdiArea* area_;
};

} // namespace tavelmor
