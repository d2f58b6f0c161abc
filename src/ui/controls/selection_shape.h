#pragma once

#include <QWidget>

namespace tavelmor {

/// The hatched marker that the form designer lays over the selected control, which stays visible under it.
class TNFDShape : public QWidget {
public:
    explicit TNFDShape(QWidget& window);

    void Cover(const QWidget& control);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavelmor
