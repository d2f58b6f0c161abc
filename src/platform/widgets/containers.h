#pragma once

#include "platform/widgets/control.h"

#include <QGroupBox>
#include <QWidget>

namespace tavelmor {

/// A named area without a border, to be shown, hidden, enabled or entered as one.
class TPanel : public QWidget, public Control {
public:
    TPanel();

    /// Every control directly on it takes the same state, also one that had been disabled by itself.
    void SetEnabled(bool enabled) override;
    bool IsContainer() const override;
};

/// A panel with a border and a caption.
class TGroupBox : public QGroupBox, public Control {
public:
    explicit TGroupBox(const Caption& caption = {});

    QString GetCaption() const override;
    void SetCaption(const Caption& caption) override;
    /// As `TPanel::SetEnabled`.
    void SetEnabled(bool enabled) override;
    bool IsContainer() const override;
};

/// A reusable part of a window, which declares and lays out components of its own.
class TFrame : public QWidget, public Control, public ComponentOwner {
public:
    TFrame();

    bool IsContainer() const override;
};

} // namespace tavelmor
