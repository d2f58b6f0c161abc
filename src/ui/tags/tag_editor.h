#pragma once

#include "platform/widgets/control.h"

#include <QColor>
#include <QWidget>

#include <vector>

class QLineEdit;

namespace tavelmor {

/// An invalid colour is the theme's.
struct TagEditorLook {
    QColor BgColor = {};
    QColor BorderColor = {};
    QColor TagBgColor = {};
    QColor TagBorderColor = {};
    QColor TextColor = {};
    QColor EditorColor = {};
    int Spacing = 8;
    /// In several lines; on one, the tags fill the height.
    int TagHeight = 32;
    bool MultiLine = false;
    /// In several lines: as high as its rows.
    bool AutoHeight = false;
};

/// Short texts as boxes, each with a close mark, and a line to type the next one in. They are never read as markup.
class TTagEditor : public QWidget, public Control {
public:
    TTagEditor();

    QStringList Tags() const;
    void SetTags(const QStringList& tags);
    /// The number that `OnBeforeAccept` gave the tag.
    int TagObject(int index) const;
    void ClearTags();
    void SetLook(const TagEditorLook& look);
    void SetPlaceholder(const QString& text);
    void ShowEditor();
    QRect TagRect(int index) const;
    /// Empty when the tags are too many to have one.
    QRect CloseMarkRect(int index) const;

    /// Separated by commas; a tag with a blank, a comma or a quote stands in quotes.
    QString Text() const override;
    void SetText(const QString& text) override;
    /// Adds one tag, as if it were typed.
    void Input(const QString& text) override;
    bool HasValue() const override;
    QSize sizeHint() const override;

    /// These characters end a tag, as Enter does.
    bool SpaceAccepts = true, CommaAccepts = true, SemicolonAccepts = true;
    bool TrimInput = true;
    bool NoLeadingSpaceInput = true;
    bool AllowDuplicates = false;

    Event<> OnChange;
    /// Index and text.
    Event<int, const QString&> OnTagAdded, OnTagRemoved, OnTagClick;
    /// May change the typed text, and give it a number.
    Event<QString&, int&> OnBeforeAccept;
    /// With a handler, the close mark removes a tag only when the flag is set.
    Event<int, const QString&, bool&> OnRemoveConfirm;

protected:
    void KeyDown(KeyStroke& key) override;
    bool WantsKey(const KeyStroke& key) const override;
    void DoExit() override;
    void TakeKeyboard(Qt::FocusReason reason) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct TagBox {
        QString text;
        int object = 0;
        QRect box = {};
    };

    struct Hit {
        static constexpr int nothing = -1;
        static constexpr int editor = -2;
        int tag = nothing;
        bool closeMark = false;
        bool operator==(const Hit&) const = default;
    };

    void Arrange();
    /// Returns where a further tag would begin.
    QPoint PlaceTags(int boxHeight, int widest);
    QString Shown(const TagBox& tag) const;
    Hit HitAt(QPoint point) const;
    void Changed();
    void Accept();
    /// Without `AllowDuplicates`: whether the list has the text already, whatever its case.
    bool Holds(const QString& text) const;
    /// Scrolls the window's scrolling column, if the control stands in one, to the widget.
    void KeepInSight(QWidget& widget);
    void RemoveTag(int index);
    void HideEditor();
    bool EditorKey(const KeyStroke& key);
    bool ListKey(const KeyStroke& key);

    std::vector<TagBox> tags_;
    TagEditorLook look_;
    QLineEdit* edit_;
    QPoint editPosition_;
    bool shrunk_ = false;
    Hit pressed_;
};

} // namespace tavelmor
