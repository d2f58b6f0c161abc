#pragma once

#include <QPixmap>

class QWidget;

namespace tavelmor {

/// The window as a user sees it. A web view's engine draws its page a frame or two after the view is shown or has
/// loaded it, and until then the view is blank or shows the page before: the picture waits, up to a few seconds, for
/// each web view that is shown to load its page and come to rest, showing something where its page holds text. A page
/// still loading after that is taken as it stands. A list or menu that is open over the window shows where it stands.
QPixmap WindowPicture(QWidget& window);

} // namespace tavelmor
