/*
 * Copies one month's parameter row to another month, within this company or into another one, and
 * drives that copy from a small form. Leaving a field checks that field; the confirming button
 * then checks the present texts again, since they may have changed in between, and asks
 * MayCopyInto before anything is written. CopyMonthParameters reads the source row only to learn
 * its columns and leaves the copying to the database. An empty company field means the session's
 * own company throughout.
 */
#include "declarations/pages/month_parameter_copy.h"

#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "declarations/pages/page_messages.h"
#include "declarations/pages/parameter_copy.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/focus_on_page.h"
#include "ui/forms/form_registry.h"

namespace tavelmor::pages {

namespace {

constexpr Message AyAyniOlamaz{1336};
constexpr Message SirketeBaglanilamadi{1337};
constexpr Message AyKopyalanamadi{1338};
constexpr Message KaynakAyYok{1339};
constexpr Message IslemTamamlandi{657};
constexpr Message OSirkettekiSifreniz{1820};

/// The month of an edit, 0 for what is no month.
int MonthOf(const TKovEdit& edit)
{
    // Text that is no number becomes 0 in toInt, so an empty field, "x" and "13" all give 0, while
    // "03" gives 3.
    const int month = edit.Text().trimmed().toInt();
    return month >= 1 && month <= 12 ? month : 0;
}

} // namespace

bool CopyMonthParameters(const QString& table, int sourceMonth, const QString& targetMonth, const QString& company)
{
    // The month code is kept as typed, "3" or "03": the source row is found by its number.
    const QString source =
        "FROM " + table + R"( WHERE AYKODU ~ '^ *[0-9]+ *$' AND CAST(TRIM(AYKODU) AS integer) = :ay)";
    const DbRows rows = Select("SELECT * " + source + " ORDER BY AYKODU LIMIT 1", {{"ay", sourceMonth}});
    if (rows.IsEmpty())
        return false;
    // The new month is written by whoever copies it, now; it has not been corrected since.
    static const QStringList stamps = {"KAYITYAPANKUL", "KAYITTARIHI", "DUZELTMEYAPANKUL", "DUZELTMETARIHI"};
    // The columns come from the row just read, so one statement serves both tables whatever their
    // columns are. The month and the stamps stay out because the insert names them itself or, for
    // the correction stamps, leaves them to the column's default.
    QStringList columns;
    for (const DbColumn& column : rows.Columns()) {
        if (column.Name.compare("AYKODU", Qt::CaseInsensitive) != 0 &&
            !stamps.contains(column.Name, Qt::CaseInsensitive))
            columns << column.Name;
    }
    const QString target = company.isEmpty() ? table : GetDBTableName(company, table);
    // The same condition, order and limit as in the Select above pick the same row, even where
    // both "03" and "3" exist.
    Execute(
        "INSERT INTO " + target + " (AYKODU, KAYITYAPANKUL, KAYITTARIHI, " + columns.join(", ") +
            ") SELECT :yeni, :kul, :simdi, " + columns.join(", ") + " " + source + " ORDER BY AYKODU LIMIT 1",
        {{"ay", sourceMonth}, {"yeni", targetMonth.trimmed()}, {"kul", Session().GetKullaniciAdi()}, {"simdi", Now()}});
    return true;
}

TKdvCopyFrm::TKdvCopyFrm(const ProgramContext& context) : TFormChild(context)
{
    SetCaption(msg::KdvMuhKopyalama);
    Form{Column{Field{msg::KopyalanacakSirket, Sirket}, Field{OSirkettekiSifreniz, Sifre},
                Field{msg::KopyalanacakAy, SourceAy}, Field{msg::YeniAy, TargetAy}, kdvmuh,
                Buttons{btnMuhTamam, btnMuhIptal}}}
        .AttachTo(*this);
    Sirket.OnExit += [this] { SirketExit(); };
    SourceAy.OnExit += [this] { SourceAyExit(); };
    TargetAy.OnExit += [this] { TargetAyExit(); };
    btnMuhTamam.OnClick += [this] { btnMuhTamamClick(); };
    btnMuhIptal.OnClick += [this] { Close(); };
}

void TKdvCopyFrm::SirketExit()
{
    Sirket.SetText(Sirket.Text().trimmed());
    if (!Sirket.Text().isEmpty() && !InstallationCompany(Sirket.Text()))
        TellAndAbort(SirketeBaglanilamadi);
}

void TKdvCopyFrm::SourceAyExit()
{
    if (MonthOf(SourceAy) == 0)
        AbortAt(SourceAy);
}

void TKdvCopyFrm::TargetAyExit()
{
    if (MonthOf(TargetAy) == 0)
        AbortAt(TargetAy);
    // Months are compared as numbers, so "3" and "03" are the same month. Into another company,
    // March may be copied to March.
    if (Sirket.Text().trimmed().isEmpty() && MonthOf(TargetAy) == MonthOf(SourceAy)) {
        TargetAy.SetFocus();
        TellAndAbort(AyAyniOlamaz);
    }
}

void TKdvCopyFrm::btnMuhTamamClick()
{
    std::optional<QString> company;
    if (!Sirket.Text().trimmed().isEmpty()) {
        company = InstallationCompany(Sirket.Text());
        // The rest relies on this call not returning: with `company` still empty, the copy would
        // go into this company's own table.
        if (!company)
            TellAndAbort(SirketeBaglanilamadi);
    }
    if (!MayCopyInto(company.value_or(Session().CompanyKey()), Sifre))
        return;
    if (MonthOf(SourceAy) == 0)
        AbortAt(SourceAy);
    // SourceAyExit does not look at the target, so a source changed last can equal it; that case
    // is caught here.
    if (MonthOf(TargetAy) == 0 || (!company && MonthOf(TargetAy) == MonthOf(SourceAy)))
        AbortAt(TargetAy);
    bool copied = false;
    try {
        copied = CopyMonthParameters(kdvmuh.ItemIndex() == 1 ? "MUHTASAR" : "KDVBEYAN", MonthOf(SourceAy),
                                     TargetAy.Text(), company.value_or(QString()));
    } catch (const EAbort&) {
        // An abort passes on unchanged, so that it is not reported as a failed copy.
        throw;
    } catch (const Exception& error) {
        Warn(AyKopyalanamadi.Format(error.Message));
        return;
    }
    if (!copied) {
        SourceAy.SetFocus();
        TellAndAbort(KaynakAyYok);
    }
    Tell(IslemTamamlandi);
}

REGISTER_FORM(TKdvCopyFrm);

} // namespace tavelmor::pages
