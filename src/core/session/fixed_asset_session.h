#pragma once

#include "core/db/rows.h"
#include "core/session/session.h"

#include <memory>

namespace tavelmor {

/// A commercial company, opened through the suite's integration kernel.
struct ISirket {
    virtual ~ISirket() = default;
    virtual DbRows Select(const QString& sql) = 0;
    virtual QString KovDateToDBStr(QDate date) = 0;
    /// Shows what has been posted under two keys.
    virtual void EntegrasyonEskiKayitlar(const QString& first, const QString& second) = 0;
    /// Opens a lookup list by its fourteen arguments, and gives the choice.
    virtual QString rehberAc(const QStringList& arguments) = 0;
};

/// A posting line in the kernel's account-record list. Its values are set by position, in the kernel's order.
struct IAccountRecord {
    virtual ~IAccountRecord() = default;
    virtual void Set(int position, const Variant& value) = 0;
};

/// The kernel's list of posting lines that it writes into the commercial company's books.
struct IAccountRecordList {
    virtual ~IAccountRecordList() = default;
    /// A new, empty record at the end of the list.
    virtual IAccountRecord& Add() = 0;
};

/// The suite's integration kernel, a service (platform/services.h).
struct IKernel {
    static constexpr const char* kServiceName = "KovOpenX entegrasyon çekirdeği";
    virtual ~IKernel() = default;
    virtual std::unique_ptr<ISirket> OpenCompany(const ConnectionSettings& server, const QString& company,
                                                 const QString& user, const QString& password) = 0;
};

/// The fixed-asset line's hold on the kernel. The first object opens the company, all share it, and the last closes it.
class TDemKovOpObj {
public:
    TDemKovOpObj(const QString& company, const QString& user, const QString& password);

    ISirket& Sirket() const;
    /// The kernel takes posting lines (see `AddAccountRecordToList` in ledger/posting/kernel_records.h).
    bool AccountRegistrationSupported() const { return true; }

private:
    std::shared_ptr<ISirket> company_;
};

/// The session of the fixed-asset line, whose data is partitioned by company code.
class TDG_VClass : public TBasisClass {
public:
    explicit TDG_VClass(const ConnectionSettings& connection = {});

    QString Sirket_Kodu() const;
    void SetSirket_Kodu(const QString& code);
    QString GetLogicalSegmentName() const override;

    /// Loads the account conversions of a branch of the commercial company that the line posts to: directly, or with
    /// the special parameter ENTEGRASYON/KOVOPENX through the kernel.
    void FillIslemHesKodlari(TDataBaseType type, const QString& company, const QString& user, const QString& password,
                             int branch);
};

} // namespace tavelmor
