/*
 * Hosts forms as subwindows of an MDI area in one shown main window, and tells a form when its
 * subwindow becomes the active one.
 */
#include "support/drive/scenario_desktop.h"

#include "platform/widgets/guarded.h"
#include "ui/forms/kov_form.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tavelmor {

ScenarioDesktop::ScenarioDesktop() : window_(std::make_unique<QMainWindow>()), area_(new QMdiArea)
{
    window_->setCentralWidget(area_);
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // The signal carries null once no subwindow is active; then no form is told.
    QObject::connect(area_, &QMdiArea::subWindowActivated, window_.get(), [](QMdiSubWindow* frame) {
        if (auto* form = frame ? dynamic_cast<TBasisKovForm*>(frame->widget()) : nullptr)
            Guarded([form] { form->Activate(); });
    });
    window_->resize(1366, 768);
    window_->show();
    window_->activateWindow();
}

ScenarioDesktop::~ScenarioDesktop() = default;

QWidget* ScenarioDesktop::MainWindow()
{
    return window_.get();
}

QWidget* ScenarioDesktop::WindowArea()
{
    return area_->viewport();
}

QWidget* ScenarioDesktop::Embed(TBasisKovForm& window)
{
    return area_->addSubWindow(&window);
}

void ScenarioDesktop::BringToFront(TBasisKovForm& window)
{
    // A form without a subwindow as its parent gives null here, which deactivates the current
    // subwindow.
    area_->setActiveSubWindow(dynamic_cast<QMdiSubWindow*>(window.parentWidget()));
}

} // namespace tavelmor
