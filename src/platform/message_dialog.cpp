/*
 * Builds and runs the modal window for one notice. The constructor picks the title and icon, then
 * lays out the text, the buttons and any details in a grid; `Run` blocks until the window closes
 * and returns `answer_`. While the buttons are added, that field also tells which answer is the
 * first, and afterwards it holds what closing without a choice gives. The answers must therefore
 * be added with the one that does least at the end.
 */
#include "platform/message_dialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

#include <algorithm>

namespace tavelmor {
namespace {

constexpr int kMaxColumns = 80;
constexpr int kMaxLabelLines = 20;

struct Look {
    const char* title;
    QStyle::StandardPixmap icon;
};

Look LookOf(const Notice& notice)
{
    if (notice.IsQuestion())
        return {"Onay", QStyle::SP_MessageBoxQuestion};
    if (notice.kind == MessageKind::Error)
        return {"Hata", QStyle::SP_MessageBoxCritical};
    if (notice.kind == MessageKind::Warning)
        return {"Uyarı", QStyle::SP_MessageBoxWarning};
    // Information, Remark and WithHelp all end up here.
    return {"Bilgi", QStyle::SP_MessageBoxInformation};
}

QWidget* MakeTextPane(const QString& text, int lines)
{
    auto* pane = new QPlainTextEdit(text);
    pane->setReadOnly(true);
    pane->setTabChangesFocus(true);
    pane->setFixedHeight(pane->fontMetrics().lineSpacing() * lines);
    pane->setMinimumWidth(pane->fontMetrics().averageCharWidth() * kMaxColumns);
    return pane;
}

/// A label, or for a long list of findings a pane that scrolls, so that the buttons stay on the screen.
QWidget* MakeText(const QString& text)
{
    // Estimates the lines as breaks plus full rows of 80 characters. 15 breaks in 480 characters
    // give 15 + 6 = 21, which is over 20 and makes a pane; 1600 characters without a break give
    // exactly 20 and stay a label.
    if (text.count(u'\n') + text.size() / kMaxColumns > kMaxLabelLines)
        return MakeTextPane(text, kMaxLabelLines);
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const int column = label->fontMetrics().averageCharWidth();
    // Measured before word wrap is switched on, while the size hint is still that of the unwrapped
    // text. One character is added, and the result is held between 30 and 80 average characters.
    label->setMinimumWidth(std::clamp(label->sizeHint().width() + column, column * 30, column * kMaxColumns));
    label->setWordWrap(true);
    return label;
}

QWidget* Owner()
{
    QWidget* modal = QApplication::activeModalWidget();
    // An open modal dialog comes first, so that a box raised from it lies above it. With no active
    // window the parent is null.
    return modal ? modal : QApplication::activeWindow();
}

} // namespace

MessageDialog::MessageDialog(const Notice& notice) : QDialog(Owner()), buttons_(new QDialogButtonBox)
{
    const Look look = LookOf(notice);
    setWindowTitle(look.title);
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(look.icon).pixmap(style()->pixelMetric(QStyle::PM_MessageBoxIconSize)));

    auto* grid = new QGridLayout(this);
    // Keeps the window at its size hint, so it grows and shrinks with the details pane in row 1.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setSpacing(fontMetrics().height());
    grid->setColumnStretch(1, 1);
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    grid->addWidget(MakeText(notice.text), 0, 1);
    grid->addWidget(buttons_, 2, 0, 1, 2);

    if (notice.IsQuestion()) {
        AddAnswer("&Evet", Answer::Yes);
        AddAnswer("&Hayır", Answer::No);
        if (notice.kind == MessageKind::Question)
            AddAnswer("&Vazgeç", Answer::Cancel);
    } else {
        AddAnswer("&Tamam", Answer::Ok);
    }
    if (!notice.helpFile.isEmpty())
        AddHelp(notice.helpFile);
    if (!notice.details.isEmpty())
        grid->addWidget(AddDetails(notice.details), 1, 0, 1, 2);
}

Answer MessageDialog::Run()
{
    // A long operation may have left the busy cursor on.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    exec();
    QApplication::restoreOverrideCursor();
    return answer_;
}

void MessageDialog::AddAnswer(const QString& caption, Answer answer)
{
    // Must be read before `answer_` is overwritten below, or no button would become the default.
    // In a yes-or-no box the field goes from None to Yes to No, so Evet has the focus and Escape
    // gives No.
    const bool first = answer_ == Answer::None;
    // With this role the button box emits neither accepted nor rejected, so the click itself
    // stores the answer and closes the window.
    QPushButton* button = buttons_->addButton(caption, QDialogButtonBox::ActionRole);
    connect(button, &QPushButton::clicked, this, [this, answer] {
        answer_ = answer;
        accept();
    });
    if (first) {
        button->setDefault(true);
        button->setFocus();
    }
    // The last button is the one that does least.
    answer_ = answer;
}

void MessageDialog::AddHelp(const QString& helpFile)
{
    connect(buttons_->addButton("&Yardım", QDialogButtonBox::HelpRole), &QPushButton::clicked, this,
            [helpFile] { QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile)); });
}

QWidget* MessageDialog::AddDetails(const QString& details)
{
    QWidget* pane = MakeTextPane(details, kMaxLabelLines / 2);
    // Hidden explicitly, or showing the dialog would show the pane too. It has no parent until the
    // caller puts it in the grid.
    pane->hide();
    QPushButton* button = buttons_->addButton("&Ayrıntılar", QDialogButtonBox::HelpRole);
    button->setCheckable(true);
    connect(button, &QPushButton::toggled, pane, &QWidget::setVisible);
    return pane;
}

} // namespace tavelmor
