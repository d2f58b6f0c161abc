#pragma once

#include "platform/widgets/window_decoration.h"

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

namespace tavelmor {

class TBasisKovForm;

/// Where one window stands: in the host's window area or on its own, and as the user left it last time.
class FormPlacement {
public:
    explicit FormPlacement(TBasisKovForm& window);
    ~FormPlacement();
    FormPlacement(const FormPlacement&) = delete;
    FormPlacement& operator=(const FormPlacement&) = delete;

    /// Reads the saved layout, unless Ctrl is held or another version of the module saved it. Returns whether the
    /// user wants the navigator bar.
    bool Restore(const QString& settingsName);
    void ShowInDesktop();
    void ShowModal(QWidget* over);
    void BringToFront();
    /// Saves the layout, and takes the window out of sight.
    void Hide(bool navigatorWanted);

    bool Remembered = true;

private:
    struct Layout {
        QRect geometry;
        bool maximized = false;
        bool navigatorWanted = true;
    };

    QWidget& Frame() const;
    void Place(const QRect& area, const QPoint& centre);
    void Save(const Layout& layout) const;

    TBasisKovForm& window_;
    /// The host's frame around an embedded window.
    QPointer<QWidget> frame_;
    QString key_;
    std::optional<Layout> saved_;
    bool placed_ = false;
};

} // namespace tavelmor
