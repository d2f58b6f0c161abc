/*
 * Edits the B-form party, document number and VAT mark of the data set's current line.
 * BFormBilgisiGoster fills the controls from the line while showing_ keeps their handlers from
 * writing back; a change by the user goes through ChoiceChanged or an edit's OnChange straight to
 * Store. The ledger decides which marks count and which columns are written. Incomplete looks at
 * the controls, whereas WantsVatDocument and IndKdvGirisi read the line's columns and so depend on
 * an earlier Store.
 */
#include "ledger/vouchers/party_panel.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/special_parameters.h"
#include "core/lib/version.h"
#include "ledger/posting/deductible_vat.h"
#include "platform/data/data_set.h"
#include "platform/message_box.h"
#include "platform/widgets/focus.h"
#include "ui/controls/caption_room.h"

#include <QScopedValueRollback>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message IndirilecekKdv{-6444};
constexpr Message HesaplananKdv{-7297};
} // namespace msg

/// The B forms' mark of a line, for each item of the B-form list: left out, included, included as an electronic
/// document.
constexpr QStringView kBFormKinds = u"HEK";

// An empty code costs no query. Callers test the row to learn whether the party exists, and
// ShowParty relies on an empty row giving empty texts.
DbRow ReadParty(const QString& code)
{
    if (code.isEmpty())
        return {};
    return SelectRow(
        "SELECT CARI_ISIM, VERGI_DAIRESI, VERGI_NUMARASI, TCKIMLIKNO FROM CARISABITOTR WHERE CARI_KOD = :kod",
        {{"kod", code}});
}

} // namespace

// The source must already have its data set, which is dereferenced here and kept by reference. The
// controls of both ledgers exist, but only those of the given one are laid out, so the methods
// below ask ledger_ before they trust a mark.
PartyPanel::PartyPanel(TDataSource& source, Ledger ledger) : line_(*source.DataSet()), ledger_(ledger)
{
    Row{
        ledger == Ledger::Ifrs ? Above{2096, chkBForm} : Above{2972, cmbBform, chkIndKdv},
        Above{961, edtCariKod, RhbCari},
        Grow{Above{-243, edtcariisim}},
        Above{1433, edtVergiDaire},
        Above{2104, edtvergiNo},
        Above{1445, edtTckimlikNo},
        Above{2103, EDTBELGENO},
    }
        .AttachTo(*this);

    // The VAT mark is named for the line's side.
    KeepRoomForCaptions(chkIndKdv, {msg::IndirilecekKdv, msg::HesaplananKdv});
    for (Event<>* choice : {&cmbBform.OnChange, &chkBForm.OnClick, &chkIndKdv.OnClick})
        *choice += [this] { ChoiceChanged(); };
    RhbCari.OnClick += [this] { RhbCariClick(); };
    edtCariKod.OnExit += [this] {
        ShowParty();
        // Going back to the choice is the way out for a user who has no party after all.
        const Control* next = FocusScope::Of(this)->ActiveControl();
        // Focus is drawn back only when an unknown code was typed and the user goes straight on to
        // the document number. An empty code, or any other destination, lets the user leave.
        if (!edtCariKod.Text().trimmed().isEmpty() && Incomplete() == &edtCariKod && next == &EDTBELGENO)
            edtCariKod.SetFocus();
    };
    for (TKovEdit* edit : {&edtCariKod, &EDTBELGENO}) {
        edit->OnChange += [this] {
            if (!showing_)
                Store();
        };
    }
}

bool PartyPanel::InForce()
{
    return IsVersionAtLeast(4, 0, 10);
}

void PartyPanel::BFormBilgisiGoster()
{
    // Without the flag, filling the first edit would store the new line's code along with the
    // other controls' values from the line before. The rollback resets it even if a query throws.
    const QScopedValueRollback showing(showing_, true);
    const QString code = line_["BFORMCARIKODU"].AsString();
    const QString kind = line_[spare::tavfis::BFormIsareti].AsString();
    edtCariKod.SetText(code);
    EDTBELGENO.SetText(line_["BFORMBELGENO"].AsString());
    // A line without a party shows the first item whatever its mark says. Otherwise "E" gives item
    // 1 and "K" item 2, and an unknown letter falls back to item 0.
    cmbBform.SetItemIndex(code.isEmpty() || kind.isEmpty() ? 0 : std::max(0, int(kBFormKinds.indexOf(kind[0]))));
    // The IFRS mark has no column of its own here: a party code on the line is the mark.
    chkBForm.SetChecked(!code.isEmpty());
    chkIndKdv.SetChecked(line_["INDKDV"].AsString() == "E");
    EnableParty();
    ShowParty();
}

void PartyPanel::SetSide(Side side)
{
    chkIndKdv.SetCaption(side == Side::Debit ? msg::IndirilecekKdv : msg::HesaplananKdv);
}

bool PartyPanel::InBForm() const
{
    return ledger_ == Ledger::Ifrs ? chkBForm.Checked() : cmbBform.ItemIndex() > 0;
}

// In the statutory ledger the VAT mark alone calls for a party, even without a B form.
bool PartyPanel::NeedsParty() const
{
    return InBForm() || (ledger_ == Ledger::Statutory && chkIndKdv.Checked());
}

void PartyPanel::ChoiceChanged()
{
    if (showing_)
        return;
    // When the last mark is taken off, the party and document number go with it. For IFRS a code
    // left behind would bring the mark back at the next display.
    if (!NeedsParty()) {
        edtCariKod.Clear();
        EDTBELGENO.Clear();
        ShowParty();
    }
    EnableParty();
    Store();
}

void PartyPanel::EnableParty()
{
    for (Control* control : std::initializer_list<Control*>{&edtCariKod, &RhbCari, &EDTBELGENO})
        control->SetEnabled(NeedsParty());
}

void PartyPanel::ShowParty()
{
    const DbRow party = ReadParty(edtCariKod.Text().trimmed());
    edtcariisim.SetText(party["CARI_ISIM"].AsString());
    edtVergiDaire.SetText(party["VERGI_DAIRESI"].AsString());
    edtvergiNo.SetText(party["VERGI_NUMARASI"].AsString());
    edtTckimlikNo.SetText(party["TCKIMLIKNO"].AsString());
}

void PartyPanel::RhbCariClick()
{
    const QString code = RehberCagir({.Table = "CARISABITOTR",
                                      .Columns = {{"CARI_KOD", 961},
                                                  {"CARI_ISIM", -243},
                                                  {"VERGI_DAIRESI", 1433},
                                                  {"VERGI_NUMARASI", 1436},
                                                  {"TCKIMLIKNO", 1445}},
                                      .Title = 497});
    // After typing, the party's details appear when the edit is left; a code picked from the list
    // shows them at once.
    if (SetControlText(&edtCariKod, code))
        ShowParty();
}

// The party is checked before the document number, so the user is led to the first gap. A line
// with only the VAT mark needs a party that exists but no document number.
Control* PartyPanel::Incomplete() const
{
    if (NeedsParty() && !ReadParty(edtCariKod.Text().trimmed()))
        return &edtCariKod;
    if (InBForm() && EDTBELGENO.Text().trimmed().isEmpty())
        return &EDTBELGENO;
    return nullptr;
}

void PartyPanel::Store()
{
    line_["BFORMCARIKODU"] = edtCariKod.Text().trimmed();
    line_["BFORMBELGENO"] = EDTBELGENO.Text().trimmed();
    // The two columns below belong to marks that the IFRS layout does not show, so they stay
    // untouched there. A combo box without a choice is stored as its first item, "H".
    if (ledger_ == Ledger::Statutory) {
        line_[spare::tavfis::BFormIsareti] = kBFormKinds[std::max(0, cmbBform.ItemIndex())];
        line_["INDKDV"] = chkIndKdv.Checked() ? "E" : "H";
    }
}

bool PartyPanel::WantsVatDocument() const
{
    // Reads the stored columns, not the controls: for IFRS a party code is the mark, otherwise
    // INDKDV is. The parameter for the line's side must also allow the entry.
    const bool marked =
        ledger_ == Ledger::Ifrs ? !line_["BFORMCARIKODU"].Value().IsEmpty() : line_["INDKDV"].AsString() == "E";
    return marked && IndKDVPrmVarMi(VatSource::Voucher, SideOf(line_["BA"].Value()) == Side::Debit ? itBorc : itAlacak);
}

QString PartyPanel::GoodsKind() const
{
    if (!GetPrgParamBool("TAVELMOR", "INDKDVMALCINS"))
        return {};
    // The parameter's value is the name of a field of the line, whose content becomes the kind of
    // goods. With a wrong name the user is told, and the entry goes on with an empty kind.
    if (const TField* field = line_.FindField(GetCustomParamValue("TAVELMOR", "INDKDVMALCINS").trimmed()))
        return field->AsString();
    Tell("TAVELMOR,INDKDVMALCINS özel parametresinin değerine geçerli bir saha değeri atanmamıştır.");
    return {};
}

void PartyPanel::IndKdvGirisi(const VoucherKey& key)
{
    const int number = line_["SIRA"].AsInteger();
    // The period is the year and month of the line's date: a line of March 2024 gets "202403".
    TIndKDVRec record{.AlisTarihi = line_["TARIH"].AsDate(),
                      .FtFisNo = line_["BFORMBELGENO"].AsString(),
                      .MalCins = GoodsKind(),
                      .MalMiktar = line_["MIKTAR"].AsString(),
                      .KDVDonem = line_["TARIH"].AsDate().toString("yyyyMM"),
                      .IndTip = SideOf(line_["BA"].Value()) == Side::Debit ? itBorc : itAlacak};
    // If the party is not found, the record goes on without the seller's name, number and tax
    // office.
    if (const DbRow party = ReadParty(line_["BFORMCARIKODU"].AsString())) {
        // A tax office stored for this very line takes precedence over the one on the party's
        // card.
        const Variant ownOffice =
            SelectValue(QString("SELECT VERGI_DAIRESI FROM TAVFISEK") + kWhereDocuments + "AND TAVSIRA = :sira",
                        key.ToParams({{"sira", number}}));
        record.SaticiUnvan = party["CARI_ISIM"].AsString();
        // The TCKIMLIKNO is used when the party has one, else the tax number.
        record.SaticiVKNo = party[party["TCKIMLIKNO"].IsEmpty() ? "VERGI_NUMARASI" : "TCKIMLIKNO"].AsString();
        record.VergiDaire = (ownOffice.IsEmpty() ? party["VERGI_DAIRESI"] : ownOffice).AsString();
    }
    IndKDVTavGirisCagir(key, number, record, line_["SUBE_KODU"].AsInteger());
}

} // namespace tavelmor
