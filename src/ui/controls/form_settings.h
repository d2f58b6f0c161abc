#pragma once

#include "platform/widgets/component.h"

#include <QObject>

namespace tavelmor {

struct FormSettingsOptions {
    /// Place, size and state of the window.
    bool SavePosition = true;
    bool SaveValues = false;
    bool LoadValues = false;
    /// By default made from the application's and the window's name.
    QString KeyName = {};
    /// Whose controls are kept; by default the window's.
    ComponentOwner* RootControl = nullptr;
};

/// Keeps a window's place and the values of its unbound controls in the user's settings file, passwords excepted.
/// They are loaded when the window is first shown; the window calls `SaveSettings`, usually as it closes.
class TFormSettings : public QObject, public Component {
public:
    using Options = FormSettingsOptions;
    explicit TFormSettings(Options options = {});

    void LoadSettings();
    void SaveSettings();
    /// Empty without a window.
    QString KeyName() const;

protected:
    void Loaded() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Window() const;
    std::vector<Component*> KeptControls() const;

    Options options_;
};

} // namespace tavelmor
