#pragma once

#include "ui/controls/data_aware.h"

#include <QPlainTextEdit>

namespace tavelmor {

struct MemoOptions {
    /// The height it asks for, in lines; it takes more where there is room.
    int Lines = 4;
    /// In characters.
    int Width = 40;
    int MaxLength = 0;
    bool ReadOnly = false;
    /// For SQL and scripts: letters of one width, and no wrapping.
    bool Code = false;
    /// For scripts: Tab types a tab, eight places wide, instead of moving on; Ctrl+Tab moves on, Ctrl+Shift+Tab back.
    bool TabIndents = false;
    /// By default the field that is called like the control.
    QString DataField = {};
};

/// Text of several lines, bound to a field or not. Enter begins a line; Tab moves on, unless the text is a script.
class TMemo : public QPlainTextEdit, public Control, public DataAware {
public:
    using Options = MemoOptions;
    explicit TMemo(const Options& options = {});
    explicit TMemo(TDataSource& source, const Options& options = {});

    QString Text() const override;
    void SetText(const QString& text) override;
    void Input(const QString& text) override;
    bool HasValue() const override;
    QStringList Lines() const;
    void AddLine(const QString& line);
    void Clear();
    void SetReadOnly(bool readOnly);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The text changed, by the user or by code.
    Event<> OnChange;

protected:
    void Loaded() override;
    void DoExit() override;
    void KeyDown(KeyStroke& key) override;
    bool WantsKey(const KeyStroke& key) const override;
    void ShowField(const TField* field) override;
    void StoreField(TField& field) override;

private:
    TMemo(TDataSource* source, const Options& options);
    void UserChanged();
    QSize SizeOf(int characters, int lines) const;

    Options options_;
    bool settingText_ = false;
};

using TDBMemo = TMemo;
using TKovDBMemoUI = TMemo;

} // namespace tavelmor
