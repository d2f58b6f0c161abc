#pragma once

#include "platform/widgets/control.h"

#include <QStatusBar>

class QLabel;

namespace tavelmor {

/// The line of texts at the foot of a window. Its own text is that of panel 0, which takes the spare room unless
/// another panel is made the wide one.
class TKovStatusBar : public QStatusBar, public Control {
public:
    TKovStatusBar();

    QString Text() const override;
    void SetText(const QString& text) override;
    QString PanelText(int index) const;
    /// Panels come into being as they are written.
    void SetPanelText(int index, const QString& text);
    /// The panel that takes the spare room, and whose long text is cut; the others keep the width of their texts.
    void SetWidePanel(int index);
    /// The panel is never narrower than this text needs.
    void FitPanelTo(int index, const QString& text);

    /// Mirrors the bar, or mirrors it back. On the commercial document window, whose layout is fixed, it does nothing.
    /// Otherwise the bar is mirrored with its window too.
    void FlipChildren();
    bool IsFlipped() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Arrange();

    std::vector<QLabel*> panels_;
    int wide_ = 0;
};

} // namespace tavelmor
