#pragma once

// The pages on which a window keeps what each VAT source reads: the restrictions of invoices, cash, journal lines and
// receipts, and the columns by which the last three are grouped. The VAT summary's parameters and the VAT lists'
// share them; each adds its own controls to the pages.

#include "ledger/vat/vat_summary_parameters.h"
#include "platform/widgets/layout.h"

#include <vector>

namespace tavelmor {

class ComponentOwner;
class TDBCheckListBox;
using TCheckListBox = TDBCheckListBox;
class TKovBitButton;
class TViewKisit;

struct VatSourcePages {
    explicit VatSourcePages(ComponentOwner& form);

    enum class Kind { Genel, Tutar, Matrah };
    struct Restriction {
        VatSourceTable source;
        Kind kind;
        TViewKisit* frame;
    };
    /// The eight frames, in the order in which they are loaded.
    std::vector<Restriction> Restrictions();

    /// What a window shows above a source's general restriction, and on the last page.
    struct Extras {
        LayoutItem fatura;
        LayoutItem kasa;
        LayoutItem tavelmor;
        LayoutItem dekont;
        LayoutItem genel;
    };
    LayoutItem Layout(const Extras& extras);

    /// The checked columns as TABLE.COLUMN, joined by commas; empty when none is.
    static QString Grouping(const TCheckListBox& list, const QString& table);
    /// A frame's choices, or empty when it restricts nothing (and, `withOrder`, sorts nothing).
    static QString StateToSave(const TViewKisit& frame, bool withOrder);
    /// Takes the stored choices; a state that names a column that is gone is told, and the frame starts empty.
    static void Load(TViewKisit& frame, const VatSourceTable& source, const QString& state);
    /// Lets a restriction row pick its value from those that its column holds.
    static void OfferValues(TViewKisit& frame);

    TPageControl& pcModul;
    TTabSheet& tsFatura;
    TPageControl& pcFatura;
    TTabSheet& tsFatGenel;
    TViewKisit& vkFatGenel;
    TKovBitButton& btnKaydetFat;

    TTabSheet& tsKasa;
    TPageControl& pcKasa;
    TTabSheet& tsKasaGenel;
    TViewKisit& vkKasaGenel;
    TTabSheet& tsKasaGrup;
    TCheckListBox& clsbKasaGrup;
    TKovBitButton& btnKasaHepsi;
    TKovBitButton& btnKasaHicbiri;
    TKovBitButton& btnKaydetKasa;

    TTabSheet& tsTavelmor;
    TPageControl& pcTavelmor;
    TTabSheet& tsTavGenel;
    TViewKisit& vkTavGenel;
    TTabSheet& tsTavTutar;
    TViewKisit& vkTavTutar;
    TTabSheet& tsTavMatrah;
    TViewKisit& vkTavMatrah;
    TTabSheet& tsTavGrup;
    TCheckListBox& clsbTavGrup;
    TKovBitButton& btnTavHepsi;
    TKovBitButton& btnTavHicbiri;
    TKovBitButton& btnKaydetTav;

    TTabSheet& tsDekont;
    TPageControl& pcDekont;
    TTabSheet& tsDekGenel;
    TViewKisit& vkDekGenel;
    TTabSheet& tsDekTutar;
    TViewKisit& vkDekTutar;
    TTabSheet& tsDekMatrah;
    TViewKisit& vkDekMatrah;
    TTabSheet& tsDekGrup;
    TLabel& lblDekGrup;
    TCheckListBox& clsbDekGrup;
    TKovBitButton& btnDekHepsi;
    TKovBitButton& btnDekHicbiri;
    TKovBitButton& btnKaydetDek;

    TTabSheet& tsGenel;
    TKovBitButton& BitBtn1;
};

} // namespace tavelmor
