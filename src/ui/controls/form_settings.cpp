/*
 * Keeps a window's place and its controls' values in the user's settings. `Loaded` puts an event
 * filter on the window, and the first show event removes it and runs `LoadSettings`.
 * `SaveSettings` goes the other way: it gathers name and value pairs in a list and hands them over
 * in one call. Both build their names from `KeyName` and take their controls from `KeptControls`,
 * so what one writes the other finds.
 */
#include "ui/controls/form_settings.h"

#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"
#include "ui/controls/data_aware.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace tavelmor {
namespace {

/// What the user moves and resizes: the window, or its frame among the host's windows.
QWidget& FrameOf(QWidget& window)
{
    auto* frame = window.isWindow() ? nullptr : dynamic_cast<QMdiSubWindow*>(window.parentWidget());
    return frame ? *frame : window;
}

void LoadPosition(const Settings& settings, const QString& section, QWidget& frame)
{
    // The frame's present measure is the default, so a name that was not stored leaves that side
    // as it is.
    const auto read = [&](const char* name, int current) { return settings.Read(section + name, current).AsInteger(); };
    const QRect now = frame.geometry();
    frame.setGeometry(read("Left", now.x()), read("Top", now.y()), read("Width", now.width()),
                      read("Height", now.height()));
    const QString state = AsciiUpper(settings.Read(section + "WindowState").AsString());
    // Set after the bounds, so that a maximized or minimized frame has them to return to. A
    // missing or unknown state counts as normal.
    frame.setWindowState(state == "MAXIMIZED"   ? Qt::WindowMaximized
                         : state == "MINIMIZED" ? Qt::WindowMinimized
                                                : Qt::WindowNoState);
}

void SavePosition(QList<std::pair<QString, Variant>>& values, const QString& section, const QWidget& frame)
{
    const QString state = frame.isMinimized() ? "MINIMIZED" : frame.isMaximized() ? "MAXIMIZED" : "NORMAL";
    values.append({section + "WindowState", state});
    // The bounds of a maximized or minimized frame are not those it has when restored, so only the
    // state is noted.
    if (state != "NORMAL")
        return;
    const QRect bounds = frame.geometry();
    values.append({{section + "Left", bounds.x()},
                   {section + "Top", bounds.y()},
                   {section + "Width", bounds.width()},
                   {section + "Height", bounds.height()}});
}

} // namespace

TFormSettings::TFormSettings(Options options) : options_(std::move(options)) {}

void TFormSettings::Loaded()
{
    if (Window())
        Window()->installEventFilter(this);
}

bool TFormSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        // The filter goes before loading, so that showing a hidden window again does not overwrite
        // what the user has changed since.
        watched->removeEventFilter(this);
        Guarded([this] { LoadSettings(); });
    }
    return false;
}

void TFormSettings::LoadSettings()
{
    if (!Window())
        return;
    const Settings settings = Settings::User();
    if (options_.SavePosition)
        LoadPosition(settings, KeyName() + "/Position/", FrameOf(*Window()));
    if (!options_.LoadValues)
        return;
    for (Component* control : KeptControls()) {
        // A control with nothing stored keeps the value it has.
        if (const QString key = KeyName() + "/Values/" + control->Name(); settings.Contains(key))
            control->RestoreState(settings.Read(key).AsString());
    }
}

void TFormSettings::SaveSettings()
{
    if (!Window())
        return;
    // In one write of the file: each would wait for the disk while the window closes.
    QList<std::pair<QString, Variant>> values;
    if (options_.SavePosition)
        SavePosition(values, KeyName() + "/Position/", FrameOf(*Window()));
    if (options_.SaveValues) {
        for (const Component* control : KeptControls())
            values.append({KeyName() + "/Values/" + control->Name(), control->SaveState()});
    }
    if (!values.isEmpty())
        Settings::User().Write(values);
}

QString TFormSettings::KeyName() const
{
    if (!options_.KeyName.isEmpty() || !Window())
        return QString(options_.KeyName).replace('\\', '/');
    return "Software/" + QCoreApplication::applicationName() + "/" + Window()->objectName();
}

QWidget* TFormSettings::Window() const
{
    return Owner() ? Owner()->RootWidget() : nullptr;
}

std::vector<Component*> TFormSettings::KeptControls() const
{
    // Both callers return first when there is no `Window()`, and a window implies an `Owner()`, so
    // this pointer is not null. A new caller must make the same check.
    std::vector<Component*> controls = (options_.RootControl ? options_.RootControl : Owner())->Components();
    std::erase_if(controls, [](const Component* control) {
        const auto* bound = dynamic_cast<const DataAware*>(control);
        const auto* edit = dynamic_cast<const QLineEdit*>(control);
        // The name is the key, so a control without one cannot be kept. A bound control gets its
        // value from its data source.
        return !control->HasValue() || control->Name().isEmpty() || (bound && bound->DataSource()) ||
               (edit && edit->echoMode() != QLineEdit::Normal);
    });
    return controls;
}

} // namespace tavelmor
