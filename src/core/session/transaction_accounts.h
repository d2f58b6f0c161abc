#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <mutex>

namespace tavelmor {

class DbRows;

/// A document of a transaction type posts to the target account in place of the source account; both may be masks.
struct TIslemHesKodRec {
    QString IslemTipi;
    QString KaynakHesKod;
    QString HedefHesKod;
};

/// The conversions of TBLHESKODESLES that apply to a login.
class TIslemHesKodlari {
public:
    struct Viewer {
        int unit = -1;
        int branch = -1;
        bool headOffice = false;
    };

    /// Runs a statement in the commercial company.
    using Reader = std::function<DbRows(const QString& sql)>;

    /// The holding sees every row, a head office those of its unit, a branch its own; all see the common ones.
    void Load(const Viewer& viewer, const Reader& select);
    QList<TIslemHesKodRec> Items() const;

private:
    mutable std::mutex mutex_;
    QList<TIslemHesKodRec> items_;
};

/// Those of the calling thread's session. They are loaded while its `IslemHesKodAktif` is on.
QList<TIslemHesKodRec> GetIslemHesKodlari();

} // namespace tavelmor
