#include "declarations/pages/tax_office.h"

#include "core/db/sql.h"
#include "core/lib/lookup.h"
#include "declarations/pages/page_messages.h"

namespace tavelmor::pages {

std::optional<QString> TaxOfficeName(const QString& code)
{
    const DbRows found =
        Select("SELECT VDAD FROM TBLBYNVERGIDAIRE WHERE VDKOD = :kod", {{"kod", code.trimmed()}});
    if (found.IsEmpty())
        return std::nullopt;
    return found[0]["VDAD"].AsString();
}

QString ChooseTaxOffice()
{
    return RehberCagir({.Table = "TBLBYNVERGIDAIRE",
                        .Columns = {{"VDKOD", msg::Kodu}, {"VDAD", msg::Adi}, {"VDIL", msg::Il}},
                        .Title = msg::VergiDairesiRehberi});
}

} // namespace tavelmor::pages
