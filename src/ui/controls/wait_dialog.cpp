/*
 * Shows small frameless boxes while long work blocks the main thread. Boxes put themselves on a
 * per-thread list, and the static functions act on the last one, so nested waits close in reverse
 * order. After a change the event queue is run without user input, since the busy thread would
 * otherwise not repaint. A separate splash square at the end shares only the label helper.
 */
#include "ui/controls/wait_dialog.h"

#include "core/session/host.h"
#include "core/session/session.h"
#include "platform/errors.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message LutfenBekleyiniz{-5412};
}

constexpr int kLeastWidth = 300;
constexpr int kTextMargins = 40;
constexpr int kSplashSide = 128;

// Newest box last. Boxes can only be made on the windows' thread, so a call from another thread
// finds its own list empty.
thread_local QList<TWaitDialog*> shownBoxes;

QLabel* AddLine(QWidget& parent, const QString& text = {})
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    (parent.layout() ? parent.layout() : new QVBoxLayout(&parent))->addWidget(label);
    return label;
}

QWidget* HostWindow()
{
    return HasSession() ? Session().Host().MainWindow() : nullptr;
}

/// The box's flags, once it is sure to be made on the windows' thread: a widget of another thread is drawn and
/// deleted beside the windows' own work, which Qt does not survive, so the work that would make one there is refused.
Qt::WindowFlags OnWindowsThread(Qt::WindowFlags flags)
{
    // Runs while the argument for the QWidget base is evaluated, so the exception comes before any
    // part of the widget exists.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        throw Exception("Bekleme kutusu yalnızca pencerelerin çalıştığı iş parçacığında açılabilir.");
    return flags;
}

/// Keys and clicks wait: the work that is under way must not be entered a second time.
void LetScreenCatchUp()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// The first AddLine creates the layout and the second reuses it; the member order thus puts the
// header above the message.
TWaitDialog::TWaitDialog(const Caption& caption, const Caption& message, bool closeAuto)
    : QWidget(nullptr, OnWindowsThread(Qt::SplashScreen | Qt::WindowDoesNotAcceptFocus)),
      closeAuto_(closeAuto),
      header_(AddLine(*this, msg::LutfenBekleyiniz.Text())),
      message_(AddLine(*this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette light = palette();
    light.setColor(QPalette::WindowText, Qt::white);
    header_->setPalette(light);
    message_->setPalette(light);
    QFont bold = font();
    bold.setBold(true);
    header_->setFont(bold);
    resize(kLeastWidth, sizeHint().height());
    SetCaption(caption);
    SetWaitMessage(message);
    shownBoxes << this;
    // Above the window that is waiting, without becoming its child and so being deleted with it.
    const QWidget* waiting = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : HostWindow();
    if (waiting && waiting->windowHandle()) {
        // A new widget has no window handle until its native window is created, and the transient
        // parent must be set on that handle before showing.
        create();
        windowHandle()->setTransientParent(waiting->windowHandle());
    }
    show();
    LetScreenCatchUp();
}

TWaitDialog::~TWaitDialog()
{
    // Finds nothing when CloseAndFree has already taken the box off the list.
    shownBoxes.removeOne(this);
}

// The reference is good only until CloseAndFree deletes the box.
TWaitDialog& TWaitDialog::ShowWaitDialog(const Caption& caption, const Caption& message, bool closeAuto)
{
    auto* box = new TWaitDialog(caption, message, closeAuto);
    box->ownsItself_ = true;
    return *box;
}

void TWaitDialog::UpdateWaitMessage(const Caption& message)
{
    if (shownBoxes.isEmpty())
        return;
    shownBoxes.last()->SetWaitMessage(message);
    LetScreenCatchUp();
}

void TWaitDialog::CloseAndFree()
{
    if (shownBoxes.isEmpty())
        return;
    TWaitDialog* box = shownBoxes.takeLast();
    // A box owned by its creator lives on after this; with the flag left on, the end of a modal
    // dialog would show it again.
    box->closeAuto_ = false;
    box->hide();
    if (box->ownsItself_)
        delete box;
    LetScreenCatchUp();
}

void TWaitDialog::SetWaitMessage(const Caption& message)
{
    message_->setText(message.Text());
    // A text 320 wide in a box of 300 makes it 360 wide; one of 290 leaves the width alone.
    if (const int wanted = message_->fontMetrics().horizontalAdvance(message_->text()); wanted > width())
        resize(wanted + kTextMargins, height());
    const QWidget* host = HostWindow();
    // Centred again after each message, since the width may have grown; without a main window the
    // screen serves.
    move((host ? host->geometry() : screen()->availableGeometry()).center() - rect().center());
}

void TWaitDialog::SetCaption(const Caption& caption)
{
    if (!caption.IsEmpty())
        header_->setText(caption.Text());
}

bool TWaitDialog::event(QEvent* event)
{
    // Qt sends these events when a modal dialog begins and ends blocking the window.
    if (closeAuto_ && (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked))
        setVisible(event->type() == QEvent::WindowUnblocked);
    return QWidget::event(event);
}

void TWaitDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 155));
    painter.drawRoundedRect(rect(), 4, 4);
}

TFormSplash::TFormSplash() : QWidget(nullptr, Qt::SplashScreen)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Yükleniyor...");
    setFixedSize(kSplashSide, kSplashSide);
    AddLine(*this, windowTitle());
}

void TFormSplash::SetLocation(const QWidget& control)
{
    // Over a control of 400 by 300 the square of 128 starts at 136, 86 in the control's own
    // coordinates.
    move(control.mapToGlobal(QPoint((control.width() - width()) / 2, (control.height() - height()) / 2)));
}

void TFormSplash::keyPressEvent(QKeyEvent*)
{
    // Closing also deletes, through WA_DeleteOnClose, so the object must come from new.
    close();
}

void TFormSplash::mousePressEvent(QMouseEvent*)
{
    windowHandle()->startSystemMove();
}

} // namespace tavelmor
