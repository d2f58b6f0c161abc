#pragma once

#include "platform/widgets/control.h"
#include "ui/workbook/sheet_painter.h"

#include <QAbstractScrollArea>

class QLineEdit;

namespace tavelmor {

/// Shows one sheet of a workbook. It measures and paints only the rows on the screen, so a million cost nothing.
class SheetView : public QAbstractScrollArea, public Control {
public:
    SheetView();
    ~SheetView() override;

    /// Null shows nothing. Call it again after the workbook was changed from outside.
    void SetSheet(Worksheet* sheet);
    Worksheet* Sheet() const;

    int ActiveRow() const;
    int ActiveCol() const;
    /// With `extend` the selection grows to the cell. Scrolls it into view.
    void MoveTo(int row, int col, bool extend = false);
    CellRange Selection() const;

    /// In percent.
    int ViewScale() const;
    void SetViewScale(int percent);
    /// Keeps the rows above and the columns left of the active cell in view, or lets them scroll again.
    void FreezePanel(bool freeze);

    void EditCopy() const;
    void EditCut();
    void EditPaste();
    /// Stores a typed text: as a formula where it starts with "=", a number or a date where it reads as one, each where
    /// the cell does not hold a text; raises "Invalid Formulas" for a formula that does not parse.
    void Enter(int row, int col, const QString& text);

    QString Text() const override;
    void Input(const QString& text) override;

    bool AllowInCellEditing = true;
    /// Row and column of a double click, or of Ctrl+Space.
    Event<int, int> OnCellOpen;
    Event<> OnSelectionChanged;
    /// Row and column under the mouse while no button is held; 0 and 0 when it is over none, or has left.
    Event<int, int> OnCellHover;

protected:
    bool WantsKey(const KeyStroke& key) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double Unit() const;
    QSize HeadingSize() const;
    Tracks Rows() const;
    Tracks Cols() const;
    /// The column whose right edge lies under the point, in the heading; 0 for none.
    int EdgeAt(QPointF point) const;
    void PaintHeadings(QPainter& painter, const Tracks& rows, const Tracks& cols) const;
    void PaintSelection(QPainter& painter, const Tracks& rows, const Tracks& cols) const;
    void FitScrollBars();
    void Reveal();
    bool Navigate(const KeyStroke& key);
    void BeginEdit(const QString& text);
    void EndEdit(bool store);

    Worksheet* sheet_ = nullptr;
    std::unique_ptr<SheetMetrics> metrics_;
    QLineEdit* editor_;
    QPoint active_{1, 1}; ///< x is the column.
    QPoint anchor_{1, 1};
    int scale_ = 100;
    int sizedCol_ = 0;
};

} // namespace tavelmor
