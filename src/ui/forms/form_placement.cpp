#include "ui/forms/form_placement.h"

#include "core/lib/desktop.h"
#include "core/lib/trace.h"
#include "core/lib/version.h"
#include "core/session/installation.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/widgets/focus.h"
#include "ui/forms/base_form.h"
#include "ui/forms/data_module.h"
#include "ui/forms/desktop.h"

#include <QLayout>
#include <QScreen>
#include <QWindow>

namespace tavelmor {

namespace {

constexpr int normalState = 0;
constexpr int maximizedState = 2;
constexpr int cascadeStep = 26;
constexpr int cascadeLength = 5;

/// Moves the rectangle as little as it takes to lie in the area; one larger than the area starts at its top left.
QRect MovedInto(QRect rectangle, const QRect& area)
{
    rectangle.moveLeft(std::max(area.left(), std::min(rectangle.left(), area.right() - rectangle.width() + 1)));
    rectangle.moveTop(std::max(area.top(), std::min(rectangle.top(), area.bottom() - rectangle.height() + 1)));
    return rectangle;
}

} // namespace

FormPlacement::FormPlacement(TBasisKovForm& window) : window_(window) {}

FormPlacement::~FormPlacement()
{
    if (frame_)
        frame_->deleteLater();
}

QWidget& FormPlacement::Frame() const
{
    return frame_ ? *frame_ : window_;
}

bool FormPlacement::Restore(const QString& settingsName)
{
    saved_.reset();
    if (!Remembered || !HasSession())
        return true;
    key_ = QString("%1/%2.%3_%4_FormLayout/")
               .arg(Session().GetInstallation().FormInfoDizini)
               .arg(window_.KovMdlNo())
               .arg(window_.KovPrgNo())
               .arg(settingsName);
    // Only a Ctrl held on purpose: one that opened the window with a key, as Ctrl+K opens an account's card, would
    // lose the user's layout, overwritten at closing.
    if (ControlHeldAlone() || IsDesktopWebStyle())
        return true;
    try {
        const Settings settings = Settings::User();
        const auto read = [&](const char* name) { return settings.Read(key_ + name).AsInteger(); };
        if (settings.Read(key_ + "ModulVer").AsString() == GetFileVersionStr()) {
            saved_ = Layout{QRect(read("Left"), read("Top"), read("Width"), read("Height")),
                            read("Ws") == maximizedState, read("DbNavMenu") != 0};
        }
    } catch (const Exception& error) {
        // A damaged layout is no reason to keep the window closed; closing it writes a good one.
        WriteDebugInfo("LoadFormLayout  Read Registry Error", error.Message);
    }
    return !saved_ || saved_->navigatorWanted;
}

void FormPlacement::Save(const Layout& layout) const
{
    const Settings settings = Settings::User();
    const std::pair<const char*, Variant> values[] = {
        {"Top", layout.geometry.top()},
        {"Left", layout.geometry.left()},
        {"Height", layout.geometry.height()},
        {"Width", layout.geometry.width()},
        {"Ws", layout.maximized ? maximizedState : normalState},
        {"DbNavMenu", layout.navigatorWanted ? 1 : 0},
        {"ModulVer", GetFileVersionStr()},
    };
    // A window closes at once only if its placement costs one write of the file, however much of it changed.
    QList<std::pair<QString, Variant>> changed;
    for (const auto& [name, value] : values) {
        if (settings.Read(key_ + name).AsString() != value.AsString())
            changed.append({key_ + name, value});
    }
    if (!changed.isEmpty())
        settings.Write(changed);
}

void FormPlacement::Place(const QRect& whole, const QPoint& centre)
{
    QWidget& frame = Frame();
    // A window of its own is framed by the desktop outside its geometry: a window as high as the screen would put its
    // title bar or its last row out of sight.
    const QRect area = frame.isWindow() ? whole.marginsRemoved(WindowDecoration(frame)) : whole;
    if (QLayout* layout = window_.layout())
        layout->activate();
    const bool restore = saved_ && saved_->geometry.isValid();
    const QSize least = frame.minimumSizeHint();
    const QSize size = (restore ? saved_->geometry.size() : frame.sizeHint()).expandedTo(least);
    // Never below the least room its layout needs, where its controls would overlap: a window of its own keeps that
    // much anyway, and the window area of a desktop scrolls to the part that does not fit.
    QRect geometry(QPoint(), size.boundedTo(area.size()).expandedTo(least));
    if (restore && area.intersects(saved_->geometry))
        geometry.moveTopLeft(saved_->geometry.topLeft());
    else
        geometry.moveCenter(centre);
    frame.setGeometry(MovedInto(geometry, area));
    placed_ = true;
    if (saved_ && saved_->maximized)
        frame.showMaximized();
    else
        frame.show();
}

void FormPlacement::ShowInDesktop()
{
    IDesktop* desktop = Desktop();
    if (!desktop) {
        const QRect screen = window_.screen()->availableGeometry();
        return Place(screen, screen.center());
    }
    if (!frame_) {
        frame_ = desktop->Embed(window_);
        frame_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    window_.show();
    const QRect area = desktop->WindowArea()->rect();
    // A little aside of the windows that are open already, so that it hides none of them whole.
    const TBasGFrmDM* module = window_.GetMainForm();
    const int aside = module ? cascadeStep * int((module->OpenFormList().size() - 1) % cascadeLength) : 0;
    Place(area, area.center() + QPoint(aside, aside));
    desktop->BringToFront(window_);
}

void FormPlacement::ShowModal(QWidget* over)
{
    window_.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    window_.setWindowModality(Qt::ApplicationModal);
    const bool shown = over && over->isVisible();
    if (shown) {
        // Not its parent: a dialog usually lives on the stack, and must not be deleted with another window.
        window_.winId();
        window_.windowHandle()->setTransientParent(over->windowHandle());
    }
    const QRect screen = (shown ? over : &window_)->screen()->availableGeometry();
    Place(screen, shown ? over->geometry().center() : screen.center());
    window_.activateWindow();
}

void FormPlacement::BringToFront()
{
    if (!placed_)
        return;
    if (IDesktop* desktop = frame_ ? Desktop() : nullptr)
        return desktop->BringToFront(window_);
    window_.raise();
    window_.activateWindow();
}

void FormPlacement::Hide(bool navigatorWanted)
{
    if (!std::exchange(placed_, false))
        return;
    QWidget& frame = Frame();
    // Only a window in its normal state has a place and size of its own.
    const bool normal = !frame.isMaximized() && !frame.isMinimized();
    const Layout layout{normal ? frame.geometry() : saved_.value_or(Layout()).geometry, frame.isMaximized(),
                        navigatorWanted};
    frame.hide();
    window_.setWindowModality(Qt::NonModal);
    // Written whatever it read at opening: another window of its kind may have closed meanwhile, and the one closed
    // last says where the next opens.
    if (Remembered && !key_.isEmpty()) {
        try {
            Save(layout);
        } catch (const EFileError&) {
            // Settings that cannot be written must not keep a window from closing.
        }
    }
}

} // namespace tavelmor
