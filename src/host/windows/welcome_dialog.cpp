/*
 * Lays out a banner, a form, a line for problems and two buttons, and decides what happens on
 * accept. Derived dialogs add their fields in tab order. accept() first looks for an empty
 * required field; when there is none it runs the derived Submit through Attempt, and closes the
 * dialog only if that leaves no problem text.
 */
#include "host/windows/welcome_dialog.h"

#include "platform/errors.h"
#include "platform/widgets/control.h"
#include "platform/widgets/theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavelmor {
namespace {

constexpr int margin = 24;
constexpr int fieldCharacters = 42;

QLabel* Paragraph(const QString& text, Tone tone)
{
    auto* label = new QLabel(text);
    // The problem line shows exception messages, and a "<" in one must not be read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet("color: " + ThemeColor(tone).name());
    return label;
}

QWidget* Banner(const QString& heading, const QString& explanation)
{
    auto* banner = new QWidget;
    banner->setBackgroundRole(QPalette::Base);
    banner->setAutoFillBackground(true);

    auto* mark = new QLabel;
    mark->setPixmap(QApplication::windowIcon().pixmap(56));
    auto* title = new QLabel(heading);
    title->setStyleSheet("font-size: 20px; font-weight: bold");

    auto* layout = new QGridLayout(banner);
    layout->setContentsMargins(margin, 20, margin, 20);
    layout->setHorizontalSpacing(16);
    layout->addWidget(mark, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(title, 0, 1);
    layout->addWidget(Paragraph(explanation, Tone::Muted), 1, 1);
    layout->setColumnStretch(1, 1);
    return banner;
}

} // namespace

WelcomeDialog::WelcomeDialog(const QString& heading, const QString& explanation, const QString& acceptCaption)
    : fields_(new QFormLayout), problem_(Paragraph({}, Tone::Error)), accept_(new QPushButton(acceptCaption))
{
    auto* quit = new QPushButton("Çıkış");
    accept_->setDefault(true);
    connect(accept_, &QPushButton::clicked, this, &QDialog::accept);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept_);
    buttons->addWidget(quit);

    fields_->setVerticalSpacing(8);
    fields_->setHorizontalSpacing(14);
    // Room for two lines is kept even without a text, so that a short message does not resize the
    // dialog, whose size follows its layout.
    problem_->setMinimumHeight(2 * fontMetrics().lineSpacing());
    auto* body = new QVBoxLayout;
    body->setContentsMargins(margin, 16, margin, 20);
    body->addLayout(fields_);
    body->addWidget(problem_);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Banner(heading, explanation));
    layout->addLayout(body);
}

void WelcomeDialog::AddField(const QString& caption, QWidget& field)
{
    // A field with a smaller maximum keeps to it: a box limited to the width of 11 characters is
    // not widened to 42.
    field.setMinimumWidth(std::min(field.maximumWidth(), WidthOfCharacters(field, fieldCharacters)));
    // The row goes in before setTabOrder: it makes the field a child of the dialog, and both
    // widgets must be in one window.
    fields_->addRow(caption, &field);
    if (lastField_)
        setTabOrder(lastField_, &field);
    else
        field.setFocus();
    lastField_ = &field;
}

QLineEdit& WelcomeDialog::AddRequiredEdit(const QString& caption)
{
    QLineEdit& edit = *required_.emplace_back(new QLineEdit);
    AddField(caption, edit);
    return edit;
}

QLineEdit& WelcomeDialog::AddPasswordEdit(const QString& caption)
{
    QLineEdit& edit = AddRequiredEdit(caption);
    edit.setEchoMode(QLineEdit::Password);
    return edit;
}

bool WelcomeDialog::Attempt(const std::function<void()>& work)
{
    // An earlier message has to go, since the result is judged by whether this text is empty.
    problem_->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        work();
    } catch (...) {
        // Catching everything lets the wait cursor be taken off after a failure too, and keeps
        // exceptions out of Qt's signal handling.
        problem_->setText(ExceptionMessage());
    }
    QApplication::restoreOverrideCursor();
    return problem_->text().isEmpty();
}

void WelcomeDialog::accept()
{
    const auto empty = std::ranges::find_if(required_, [](const QLineEdit* edit) { return edit->text().isEmpty(); });
    if (empty != required_.end()) {
        const QString caption = static_cast<QLabel*>(fields_->labelForField(*empty))->text().remove('&');
        // Enter in an edit clicks the default button but leaves the focus where it is. From a
        // filled first field it thus moves silently to an empty second one; pressed again there,
        // or with the button focused, it asks for that field.
        const bool skipped = (*empty)->hasFocus() || accept_->hasFocus();
        problem_->setText(skipped ? QString("\"%1\" alanını doldurun.").arg(caption) : QString());
        (*empty)->setFocus();
    } else if (Attempt([this] { Submit(); })) {
        QDialog::accept();
    }
}

} // namespace tavelmor
