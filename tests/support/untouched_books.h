#pragma once

// What the walks of damaged files share: how many files they try, and the proof that an import leaves alone every row
// that it does not add.

#include <QString>
#include <QStringList>

#include <functional>

namespace tavelmor {

/// A positive number from the environment, as TAVELMOR_MUTATIONS and TAVELMOR_MUTATION_SEED give them.
inline int MutationSetting(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariable(name).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

/// Every stored row of the tables of the company's schema, as one checksum. `sql` runs statements beside the
/// program's connection and gives their rows.
inline QString EveryStoredRow(const std::function<QString(const QString&)>& sql)
{
    const QStringList tables =
        sql("SELECT string_agg(table_name, ' ' ORDER BY table_name) FROM information_schema.tables "
            "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'")
            .split(' ', Qt::SkipEmptyParts);
    QStringList parts;
    for (const QString& table : tables)
        parts << sql(
            QString("SELECT md5(coalesce(string_agg(t::text, ',' ORDER BY t::text), '')) FROM \"%1\" t").arg(table));
    return parts.join(' ');
}

/// The accounts, groups and vouchers that stand, and a checksum of every table that an import writes or could harm.
/// `sql` runs statements beside the program's connection and gives their rows.
class UntouchedBooks {
public:
    explicit UntouchedBooks(std::function<QString(const QString&)> sql) : sql_(std::move(sql)) {}

    /// What stands now is kept; what an import adds later is what it does not hold.
    void Keep()
    {
        sql_("CREATE TABLE MUTATION_KEEP AS SELECT HESAP_KODU AS KOD FROM TBLMUPLAN UNION SELECT 'G' || GRUP_KOD FROM "
             "TBLMUGRUP UNION SELECT 'F' || AY_KODU || MAS_FISNO FROM TBLTAVMAS");
        kept_ = Checksum();
    }

    /// Removes what the last import added, and says whether all that stood before stands as it was.
    bool RemoveAdded()
    {
        sql_("DELETE FROM TBLMUPLANEK WHERE KOD NOT IN (SELECT KOD FROM MUTATION_KEEP);"
             "DELETE FROM TBLMUPLAN WHERE HESAP_KODU NOT IN (SELECT KOD FROM MUTATION_KEEP);"
             "DELETE FROM TBLMUGRUP WHERE 'G' || GRUP_KOD NOT IN (SELECT KOD FROM MUTATION_KEEP);"
             "DELETE FROM TBLTAVFIS WHERE 'F' || AY_KODU || FISNO NOT IN (SELECT KOD FROM MUTATION_KEEP);"
             "DELETE FROM TBLTAVMAS WHERE 'F' || AY_KODU || MAS_FISNO NOT IN (SELECT KOD FROM MUTATION_KEEP)");
        return Checksum() == kept_;
    }

private:
    QString Checksum() const
    {
        static constexpr const char* tables[] = {"TBLMUPLAN", "TBLMUPLANEK", "TBLMUGRUP",     "TBLTAVMAS",
                                                 "TBLTAVFIS", "TBLSUBELER",  "TBLISLETMELER", "TBLPARAM"};
        QStringList parts;
        for (const char* table : tables)
            parts << sql_(QString("SELECT md5(string_agg(t::text, ',' ORDER BY t::text)) FROM %1 t").arg(table));
        return parts.join(' ');
    }

    std::function<QString(const QString&)> sql_;
    QString kept_;
};

} // namespace tavelmor
