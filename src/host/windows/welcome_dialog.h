#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavelmor {

/// What the windows before the login share: a heading, a list of fields, and a line for what went wrong.
class WelcomeDialog : public QDialog {
protected:
    WelcomeDialog(const QString& heading, const QString& explanation, const QString& acceptCaption);

    void AddField(const QString& caption, QWidget& field);
    /// Enter leads to the next of these that is empty, until none is.
    QLineEdit& AddRequiredEdit(const QString& caption);
    QLineEdit& AddPasswordEdit(const QString& caption);

    /// Does the dialog's work. What it raises is shown in the dialog, which then stays open.
    virtual void Submit() = 0;
    /// Runs `work`, and shows what it raises. False when it raised.
    bool Attempt(const std::function<void()>& work);

    void accept() override;

private:
    QFormLayout* fields_;
    QLabel* problem_;
    QWidget* lastField_ = nullptr;
    QPushButton* accept_;
    std::vector<QLineEdit*> required_;
};

} // namespace tavelmor
