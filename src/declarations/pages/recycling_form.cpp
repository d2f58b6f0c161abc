// The recycling contribution's page: its totals come from the rows of its annexes each time the page is shown, the
// products' contribution by the group of their product code; what is payable and what is carried over follow from
// the page's own figures.

#include "declarations/pages/declaration_page_form.h"
#include "declarations/pages/page_messages.h"
#include "declarations/pages/page_text.h"
#include "ui/html/dom_bridge.h"

namespace tavelmor::pages {

namespace {

/// A page field that totals the products of one group of product codes, from the domestic and the imported annex.
struct ProductGroup {
    const char* field;
    AnnexCodeRange codes;
};

// In the order in which the page is filled.
const ProductGroup kProductGroups[] = {
    {"TxtUrunMadeniYag", {"010", {}, {}}},  {"TxtUrunElektrikliEsya", {{}, "013", "020"}},
    {"TxtUrunAmbalaj", {{}, "020", "059"}}, {"TxtUrunIlac", {{}, "010", "014"}},
    {"TxtUrunPil", {{}, "000", "010"}},     {"TxtUrunAk\u00fc", {{}, "058", "065"}},
    {"TxtUrunBitkiYag", {"020", {}, {}}},   {"TxtUrunLastik", {{}, "064", "069"}},
};

class RecyclingPageRules : public PageFormRules {
public:
    void PageEntered(TFrmBeyanHtml& window, DomPage& page) override
    {
        if (page.Has("txt1"))
            page.Focus("txt1");
        FillTotals(window, page);
    }

    void Activated(TFrmBeyanHtml& window, DomPage& page) override { FillTotals(window, page); }

    /// An annex's window closed: its rows may have changed. The parameters' page keeps no totals.
    void PageCommand(TFrmBeyanHtml& window, const QString& address, DomPage& page) override
    {
        if (address.contains("EkAlan") && !window.ParameterForm())
            FillTotals(window, page);
    }

private:
    static void FillTotals(TFrmBeyanHtml& window, DomPage& page)
    {
        const StoredKey key = window.Key(u'S');
        const auto write = [&](const char* id, Decimal value) {
            if (page.Has(id))
                page.SetValue(id, FormatAmount(value));
        };
        write("TxtPlastikGekapTut", AnnexTotal(key, "Ek1", "%PlstkEldeEdilenKazanimTut%"));
        write("TxtOncekiYilDepozito", AnnexTotal(key, "Ek5", "%OncekiDepozitoTutar%"));
        // A group keeps its minus: returns beyond the quarter's sales lower the total, where the amount without its
        // sign would raise what is paid by twice the returns.
        for (const ProductGroup& group : kProductGroups) {
            const Decimal total = AnnexTotalByCode(key, "Ek3", "%YurticiurtTutar%", "%YurticiurtUrun%", group.codes) +
                                  AnnexTotalByCode(key, "Ek4", "%IthalUrtTutar%", "%IthalUrtUrun%", group.codes);
            if (page.Has(group.field))
                page.SetValue(group.field, FormatSignedAmount(total));
        }
        // The sum of the groups, and what is payable or carried over after the offset, are the page's own figures.
        window.BeyanObj().ExpressionControl(page);
    }
};

const PageForm kPosetBeyan{.resName = "poset",
                           .pages = 2,
                           .parameterProgram = 302,
                           .declarationProgram = 301,
                           .firstInput = "txt1",
                           .caption = msg::PosetBeyannamesi,
                           .parameterCaption = msg::PosetParametreleri,
                           .quarterly = true,
                           .rules = [] { return std::unique_ptr<PageFormRules>(new RecyclingPageRules); }};

} // namespace

REGISTER_PAGE_FORM(TFrmPosetBeyan, kPosetBeyan);

} // namespace tavelmor::pages
