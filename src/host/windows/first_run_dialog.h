/*
 * Gathers a company, its year and its administrator, and creates them when accepted.
 */
#pragma once

#include "host/administration.h"
#include "host/windows/welcome_dialog.h"

class QCheckBox;
class QSpinBox;

namespace tavelmor {

/// Founds the first company of an empty database.
class FirstRunDialog : public WelcomeDialog {
public:
    explicit FirstRunDialog(ConnectionSettings server);

    // Built from the edits at each call, so it follows what is typed.
    UserKey Administrator() const;

private:
    void Submit() override;

    ConnectionSettings server_;
    QLineEdit* code_;
    QLineEdit* title_;
    QSpinBox* year_;
    QLineEdit* administrator_;
    QLineEdit* password_;
    QLineEdit* passwordAgain_;
    QCheckBox* sampleBooks_;
};

} // namespace tavelmor
