#pragma once

#include "platform/messages.h"

#include <QWidget>

class QLabel;

namespace tavelmor {

/// A small dark box that says what the main thread is busy with. It shows for as long as it lives:
///
///     const TWaitDialog wait({}, 1234);
///     TWaitDialog::UpdateWaitMessage(account);
class TWaitDialog : public QWidget {
public:
    /// An empty caption asks the user to wait. With `closeAuto` the box steps aside while a dialog is open.
    TWaitDialog(const Caption& caption, const Caption& message, bool closeAuto = true);
    ~TWaitDialog() override;

    /// For work that ends in another function than it began in: shown until `CloseAndFree`.
    static TWaitDialog& ShowWaitDialog(const Caption& caption, const Caption& message, bool closeAuto = true);
    /// These reach the calling thread's newest box, and do nothing when it has none.
    static void UpdateWaitMessage(const Caption& message);
    static void CloseAndFree();

    /// The box widens to fit, and never shrinks.
    void SetWaitMessage(const Caption& message);
    /// An empty caption is ignored.
    void SetCaption(const Caption& caption);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool closeAuto_; // first, since making the labels already sends events
    QLabel* header_;
    QLabel* message_;
    bool ownsItself_ = false;
};

/// A square that says "Yükleniyor...", made with `new`. It can be dragged, and any key closes and deletes it.
class TFormSplash : public QWidget {
public:
    TFormSplash();

    /// Centres it over the control.
    void SetLocation(const QWidget& control);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace tavelmor
