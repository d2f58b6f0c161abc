#pragma once

#include "platform/widgets/containers.h"
#include "ui/attachments/attachments.h"

#include <QImage>

#include <array>

namespace tavelmor {

class AttachmentPicture;
class TKovSpeedButton;
class TLabel;

/// Shows a record's attachments one at a time, and adds, changes, lists and opens them within the user's rights in the
/// running program. Files may be dropped on it.
class TKovImage : public TFrame {
public:
    explicit TKovImage(TTableType type = ttGenel);

    void SetTableType(TTableType type);
    /// An empty code shows nothing, and disables the buttons.
    void SetCode(const QString& code);
    void SetReadOnly(bool readOnly);
    /// Whether the record has an attachment.
    bool Founded() const;
    QImage Picture() const;
    /// What dropping the file does.
    void AddFile(const QString& file);

    bool JustImages = false;

    Event<const Attachment&> OnOpenContent;
    /// Another image has come into view.
    Event<const Attachment&> OnImagePreview;
    Event<> OnBeforeInsert, OnBeforeModify;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum Button {
        First,
        Prior,
        Next,
        Last,
        Insert,
        Modify,
        Delete,
        List,
        Stretch,
        Open,
        Describe,
        Manage,
        buttonCount
    };

    void Reload(int number = 0);
    void MoveTo(int index);
    void Refresh();
    void EnableButtons();
    bool May(int right) const;
    void Press(Button button);
    void Edit(const Attachment& attachment, const QString& file);
    void OpenCurrent();
    void OpenManagement();
    void ToggleFullSize();

    AttachmentOwner record_;
    QList<Attachment> attachments_;
    int index_ = 0;
    int lastPreview_ = 0;
    bool readOnly_ = false;
    TLabel& info_;
    AttachmentPicture& picture_;
    std::array<TKovSpeedButton*, buttonCount> buttons_{};
    QPointer<AttachmentPicture> fullSize_;
};

} // namespace tavelmor
