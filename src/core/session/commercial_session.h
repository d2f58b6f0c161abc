#pragma once

#include "core/session/session.h"

namespace tavelmor {

/// The session of the commercial line, to which accounting belongs.
class TG_VClass : public TBasisClass {
public:
    explicit TG_VClass(const ConnectionSettings& connection = {});

    /// Loads the parameters of the session's company, business unit and branch.
    void ParamDoldur();
    /// False when the company has no parameter row for the branch.
    bool ParamLoaded() const;
    /// Loads the conversions of account codes by transaction type; see core/session/transaction_accounts.h.
    void FillIslemHesKodlari();
    /// Loads the user-defined programs; see core/session/user_programs.h.
    void FillKDIPrograms();

    /// Registers the login with the database, or removes the registration.
    void KovSessionAyarla(bool set);
    QString RegistrationStatement(bool set) const;
    void SetSessionVariablesPostgreSQLServer(const std::function<void(const QString&)>& execute) const override;
};

} // namespace tavelmor
