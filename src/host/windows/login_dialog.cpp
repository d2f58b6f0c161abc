/*
 * Lets a user pick a company and one of its branches and enter with a password. The constructor
 * reads the companies, then the branches of the selected one; a later change of company reads the
 * branches again. Submit checks the password and hands the chosen key to the caller's function,
 * and an exception from either is shown while the dialog stays open.
 */
#include "host/windows/login_dialog.h"

#include <QComboBox>
#include <QLineEdit>

namespace tavelmor {
namespace {

// findData gives -1 for a value that is not listed, which max turns into 0, the first entry.
void Choose(QComboBox& list, const QVariant& value)
{
    list.setCurrentIndex(std::max(0, list.findData(value)));
}

} // namespace

LoginDialog::LoginDialog(ConnectionSettings server, const UserKey& suggestion,
                         std::function<void(const UserKey&)> enter)
    : WelcomeDialog("Tavelmor", "Genel muhasebe", "Giriş"),
      server_(std::move(server)),
      enter_(std::move(enter)),
      company_(new QComboBox),
      branch_(new QComboBox)
{
    setWindowTitle("Tavelmor - Giriş");
    // The year at the end of a company's line is what tells two years of one company apart: the lists show it whole.
    for (QComboBox* list : {company_, branch_})
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    AddField("Şi&rket", *company_);
    AddField("Şu&be", *branch_);
    user_ = &AddRequiredEdit("&Kullanıcı");
    password_ = &AddPasswordEdit("Şi&fre");

    AdminConnection connection(server_);
    for (const Company& company : Administration(connection).Companies())
        company_->addItem(QString("%1 - %2 (%3)").arg(company.name, company.title).arg(company.year), company.name);
    // The company is chosen first, because ListBranches reads the current one and the suggested
    // branch is looked up in that list.
    Choose(*company_, suggestion.company);
    ListBranches();
    Choose(*branch_, suggestion.branch);
    // Connected after the first fill, so that adding and choosing companies above does not query
    // the branches as well.
    connect(company_, &QComboBox::currentIndexChanged, this, [this] { Attempt([this] { ListBranches(); }); });

    user_->setText(suggestion.name);
    (suggestion.name.isEmpty() ? user_ : password_)->setFocus();
}

void LoginDialog::ListBranches()
{
    branch_->clear();
    AdminConnection connection(server_);
    for (const Branch& branch : Administration(connection).Branches(company_->currentData().toString()))
        branch_->addItem(QString("%1 - %2").arg(branch.code).arg(branch.title), branch.code);
}

void LoginDialog::Submit()
{
    const UserKey user{company_->currentData().toString(), branch_->currentData().toInt(), user_->text().trimmed()};
    const QString password = password_->text();
    // Cleared before the check: after a failure the password is typed again, with the cursor
    // already there.
    password_->clear();
    password_->setFocus();

    AdminConnection connection(server_);
    Administration(connection).CheckPassword(user, password);
    enter_(user);
}

} // namespace tavelmor
