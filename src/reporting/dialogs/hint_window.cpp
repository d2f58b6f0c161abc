/*
 * Keeps one frameless label for the whole process and places it by the mouse. Instance() makes it
 * on first use and ties its deletion to the application's quit; ShowHintWindow() then gives it a
 * new text and rectangle on each call. The `instance` pointer is the state they share.
 */
#include "reporting/dialogs/hint_window.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace tavelmor {

namespace {

TKovrelHintWindow* instance = nullptr;

/// Of 255.
constexpr double kOpacity = 220.0 / 255.0;

} // namespace

TKovrelHintWindow::TKovrelHintWindow() : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName("KovrelHintWindow");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWindowOpacity(kOpacity);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    setMargin(3);
    setFrameShape(QFrame::Box);
    setTextFormat(Qt::PlainText);
    // Its own colours, whatever the application's style says.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 225));
    colours.setColor(QPalette::WindowText, Qt::red);
    setPalette(colours);
}

TKovrelHintWindow::~TKovrelHintWindow()
{
    // Clears the pointer however the window is deleted, so the next Instance() makes a new one.
    if (instance == this)
        instance = nullptr;
}

TKovrelHintWindow& TKovrelHintWindow::Instance()
{
    // A window left at the end goes with the application.
    static const bool freedAtQuit = QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { FreeAndNil(); });
    Q_UNUSED(freedAtQuit);
    if (!instance)
        instance = new TKovrelHintWindow();
    return *instance;
}

bool TKovrelHintWindow::Exists()
{
    return instance != nullptr;
}

void TKovrelHintWindow::FreeAndNil()
{
    delete instance;
    instance = nullptr;
}

void TKovrelHintWindow::ShowHintWindow(const QString& hint, int width, int height)
{
    if (!QGuiApplication::screenAt(QCursor::pos()) && QGuiApplication::screens().isEmpty())
        return;
    const QPoint mouse = QCursor::pos();
    setText(hint);
    // Makes up for the offset of the move below: 200 by 60 becomes 270 by 50, which ends 200 right
    // of the mouse and 60 below it.
    setFixedSize(std::max(1, width + 70), std::max(1, height - 10));
    move(mouse.x() - 70, mouse.y() + 10);
    show();
    raise();
}

} // namespace tavelmor
