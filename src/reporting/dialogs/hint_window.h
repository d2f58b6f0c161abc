#pragma once

// The small see-through window in which a result shows where the link under the mouse leads.

#include <QLabel>

namespace tavelmor {

/// There is at most one in the process. Its size is the rectangle it was shown in, whatever its text: a long text is
/// cut off rather than growing the window.
class TKovrelHintWindow : public QLabel {
public:
    /// Made on first use.
    static TKovrelHintWindow& Instance();
    /// Whether one exists now.
    static bool Exists();
    static void FreeAndNil();

    /// From 70 pixels left of the mouse to `width` right of it, and from 10 below it to `height` below it. Nothing
    /// happens while the mouse cannot be found.
    void ShowHintWindow(const QString& hint, int width, int height);

    ~TKovrelHintWindow() override;

private:
    TKovrelHintWindow();
};

} // namespace tavelmor
