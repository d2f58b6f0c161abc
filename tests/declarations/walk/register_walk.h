#pragma once

// What the walks of the declarations share: the versions that the register offers, each stored as the register
// stores a new declaration and opened from it as a user opens one.

#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/declaration_form.h"
#include "support/company_fixture.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace tavelmor {

/// The tax office of every stored declaration.
inline constexpr char kTaxOffice[] = "034251";

/// A version of a family, as the register offers it.
struct Offered {
    TBeyannameTipi tipi;
    QString surum;
    QString Name() const;
};

/// Every version of every family, in the type table's order.
QList<Offered> OfferedVersions();

class RegisterWalk : public CompanyTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A declaration of March (of the first quarter, of the first provisional period), stored as the register
    /// stores a new one; its number.
    QString Store(const Offered& offered);
    /// The declaration's window, opened by "Beyanname Görüntüle" of the register; null when it opened none.
    TFrmBeyannameBase* OpenFromRegister(const QString& number);
    /// Closes the window without saving it, and forgets what it told.
    void Discard(TFrmBeyannameBase* window);

private:
    QPointer<TBasisKovForm> register_;
    int stored_ = 0;
};

} // namespace tavelmor
