/*
 * Builds the form for the first company and its administrator, and founds both in the database
 * when it is accepted. The base class refuses empty required fields and then calls Submit, which
 * compares the passwords, opens a connection and passes the values on. An exception from Submit is
 * shown in the dialog, which stays open for another try.
 */
#include "host/windows/first_run_dialog.h"

#include "platform/clock.h"
#include "platform/turkish_text.h"
#include "platform/widgets/control.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

namespace tavelmor {

FirstRunDialog::FirstRunDialog(ConnectionSettings server)
    : WelcomeDialog("Tavelmor'a hoş geldiniz", "Defterlerini tutacağınız şirketi ve yöneticisini tanımlayın.",
                    "Şirketi Kur"),
      server_(std::move(server))
{
    setWindowTitle("Tavelmor - İlk Kurulum");

    code_ = &AddRequiredEdit("Şirket &kodu");
    code_->setPlaceholderText("Kısa bir ad, örneğin ORNEK2025");
    title_ = &AddRequiredEdit("&Unvan");
    title_->setPlaceholderText("Raporlarda görünecek ad");

    year_ = new QSpinBox;
    // The range comes first: a new QSpinBox allows 0 to 99 and would cut a year such as 2025 to
    // 99.
    year_->setRange(earliestYear, latestYear);
    year_->setValue(Today().year());
    // Set before AddField, which does not ask for a minimum width above this maximum.
    year_->setMaximumWidth(WidthOfCharacters(*year_, 11));
    AddField("Çalışma &yılı", *year_);

    administrator_ = &AddRequiredEdit("Yönetici &adı");
    administrator_->setText(firstAdministrator);
    password_ = &AddPasswordEdit("Ş&ifre");
    passwordAgain_ = &AddPasswordEdit("Şifre (yeniden)");

    sampleBooks_ = new QCheckBox("Denemek için örnek &hesap planı ve fişler ekle");
    AddField({}, *sampleBooks_);
}

// The code loses its outer spaces and inner runs of them shrink to one, so "Ornek  2025 " becomes
// "ORNEK_2025".
UserKey FirstRunDialog::Administrator() const
{
    // People type their company's name as it is written.
    const QString code = AsciiUpper(TurkishToAscii(code_->text().simplified())).replace(' ', '_');
    return {code, headOfficeBranch, administrator_->text().trimmed()};
}

void FirstRunDialog::Submit()
{
    if (password_->text() != passwordAgain_->text()) {
        password_->clear();
        passwordAgain_->clear();
        password_->setFocus();
        throw HostError("İki şifre birbirini tutmuyor. İkisini de yeniden yazın.");
    }
    // If founding the company fails, the cursor is then at its code.
    code_->setFocus();
    const UserKey administrator = Administrator();
    AdminConnection connection(server_);
    Administration(connection)
        .Found({{administrator.company, title_->text(), year_->value()},
                administrator.name,
                password_->text(),
                sampleBooks_->isChecked()});
}

} // namespace tavelmor
