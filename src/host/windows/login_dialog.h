#pragma once

#include "host/administration.h"
#include "host/windows/welcome_dialog.h"

class QComboBox;

namespace tavelmor {

/// Asks for company, branch, user and password.
class LoginDialog : public WelcomeDialog {
public:
    /// `enter` runs once the password is right; when it raises, the dialog says why and stays open.
    LoginDialog(ConnectionSettings server, const UserKey& suggestion, std::function<void(const UserKey&)> enter);

private:
    void ListBranches();
    void Submit() override;

    ConnectionSettings server_;
    std::function<void(const UserKey&)> enter_;
    QComboBox* company_;
    QComboBox* branch_;
    QLineEdit* user_;
    QLineEdit* password_;
};

} // namespace tavelmor
