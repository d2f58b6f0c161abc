#pragma once

#include "core/lib/rights.h"
#include "host/database/admin_connection.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavelmor {

inline constexpr auto firstAdministrator = "ADMIN";
inline constexpr int headOfficeBranch = 0;
inline constexpr int firstBusinessUnit = 1;
inline constexpr int earliestYear = 1980;
inline constexpr int latestYear = 2099;

struct Company {
    QString name; ///< Letters, digits and "_", in upper case; it names the company's schema.
    QString title;
    int year = 0;
};

/// What the first run asks for.
struct NewCompany {
    Company company;
    QString administrator = firstAdministrator;
    QString password = {};
    bool sampleBooks = false;
};

struct Branch {
    int code = headOfficeBranch;
    QString title;
    int unit = firstBusinessUnit;
};

/// A user in one branch of one company. The same name in another branch is the same person, with the same password.
struct UserKey {
    QString company;
    int branch = headOfficeBranch;
    QString name;
};

/// The companies, branches and users of a database. Each change is whole or not at all; what cannot be done raises
/// a HostError that says why. Names are found in any case.
class Administration {
public:
    explicit Administration(AdminConnection& connection) : connection_(connection) {}

    QList<Company> Companies();
    QList<Branch> Branches(const QString& company);
    /// The numbers of the module's programs.
    QList<int> Programs();
    /// Raises an error that lists the companies or branches to choose from, when there is no such one.
    void RequireBranch(const QString& company, int branch);
    bool HasCompany(const QString& company);
    bool HasUser(const UserKey& user);
    /// In any branch.
    bool HasPassword(const QString& company, const QString& user);
    bool IsAdministrator(const UserKey& user);

    /// Raises when the name is taken or not allowed, or the year is not.
    void CheckNewCompany(const Company& company);
    /// A company that is ready to be logged in to.
    void Found(const NewCompany& request);
    /// A company with its schema, a head office, and an administrator who has no password yet.
    void AddCompany(const Company& company, const QString& administrator = firstAdministrator);
    /// The same where the schema is there already.
    void RegisterCompany(const Company& company, const QString& administrator = firstAdministrator);
    /// Fills a new company from the files of host/sample, which read the year as current_setting('tavelmor.year').
    void AddSampleBooks(const QString& company);
    /// The company's administrators work in the new branch too. A new business unit's first branch is its head office.
    void AddBranch(const QString& company, const Branch& branch);

    void AddUser(const UserKey& user);
    void SetAdministrator(const UserKey& user, bool administrator);
    void SetPassword(const UserKey& user, const QString& password);
    /// Replaces the user's `RightBit`s in one of the module's programs.
    void Grant(const UserKey& user, int program, int rights);
    /// The user's general date lock, or that of a program in which the user has rights.
    void SetDateLock(const UserKey& user, const DateLock& lock, std::optional<int> program = {});

    /// Returns only when the password is the user's. It does not tell an unknown user from a wrong password.
    void CheckPassword(const UserKey& user, const QString& password);
    /// Whether a user of that name with that password at the head office of any company is its administrator. Raises
    /// as CheckPassword when the password is no such user's.
    bool IsAdministratorOfAnyCompany(const QString& name, const QString& password);

private:
    TextRows InCompany(const QString& company, const QString& sql, const QStringList& values = {});
    QString UserColumn(const UserKey& user, const QString& column);
    QString RequireUser(const UserKey& user);

    AdminConnection& connection_;
};

/// `RightBit`s from a list of "sorgu", "kayit", "duzeltme" and "silme" with commas between, or "hepsi", or "yok".
int ParseRights(const QString& list);

} // namespace tavelmor
