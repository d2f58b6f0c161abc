#include "ledger/accounts/parameter_pages.h"

#include "core/db/spare_columns.h"
#include "core/lib/standard_lookups.h"
#include "ledger/accounts/account_rules.h"
#include "ledger/posting/account_codes.h"
#include "ledger/posting/rounding.h"
#include "platform/data/field.h"
#include "platform/message_box.h"
#include "ui/controls/focus_on_page.h"
#include "ui/links/form_link.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message YontemTipleUyumsuz{1524};
} // namespace msg

constexpr int kLongestAccountCode = 35;
constexpr int kMainAccountLength = 3;

// Values of DOVIZLI_TAVELMOR.
constexpr QStringView kWithoutMonetaryAccounts = u"TU";
constexpr QStringView kInflationKinds = u"IEBNA";
constexpr QStringView kRateKinds = u"IEBNAU";
constexpr QStringView kChoosesGainSource = u"IB";
constexpr QStringView kGainFromNonMonetary = u"EN";

constexpr int kRoundingMaskCount = 10;

/// Writes what the row must hold, but not a column that holds it already: a save then carries what this window
/// changed, and leaves what another station has saved meanwhile in the columns that it did not change.
void Require(TField& field, const Variant& value)
{
    if (field.AsString() != ConvertToFieldType(value, field.DataType()).AsString())
        field = value;
}

/// Stores the code with its "-", since posting looks the account up as it is stored.
bool AcceptDetailAccount(TDBNEdit& edit)
{
    QString code = edit.Text().trimmed();
    QString name;
    if (!HesapKoduKontrol(code, name))
        return false;
    Require(*edit.Field(), code);
    return true;
}

} // namespace

AccountField::AccountField(ComponentOwner& owner, TDataSource& source, const QString& name, const Caption& caption,
                           const QString& field)
    : label(owner.Add<TKovLabel>(name + "_L", caption)),
      edit(owner.Add<TDBNEdit>(name, source, {.DataField = field, .Width = 20})),
      lookup(owner.Add<TRehberBtn>(name + "_Rehber", edit, AccountLookup("(AGM = 'M')")))
{
    LinkLabel(label, ActMuplan, {&edit});
}

LayoutItem AccountField::Item(const LayoutItem& after) const
{
    return Field{label, edit, lookup, after};
}

void AccountField::SetEnabled(bool enabled)
{
    edit.SetEnabled(enabled);
    lookup.SetEnabled(enabled);
}

LevelSettingsPage::LevelSettingsPage(TDataSource& source)
    : row_(*source.DataSet()),
      hes_sev_sab(Add<TKovDbCheckBox>("hes_sev_sab", source, "Seviye Takibi Yapılacak")),
      Hs_Sev(Add<TDBNEdit>("Hs_Sev", source, {.MaxLength = 2, .Width = 4}))
{
    LayoutItems lengths;
    for (int i = 0; i < kMostLevels; ++i) {
        levels_[i] = &Add<TDBNEdit>(QString("Seviyeler%1").arg(i + 1), source, {.MaxLength = 1, .Width = 3});
        levels_[i]->OnExit += [this, i] { LevelExit(i); };
        lengths.push_back(Above{QString::number(i + 1), *levels_[i]});
    }
    lengths.push_back(Stretch{});
    Column{
        hes_sev_sab,
        Field{"Kaç Seviye Tanımlanacak?", Hs_Sev},
        Group{"Seviye Sayısı", Row(lengths)},
        Field{"Hesap Kodu Biçimi", Bicim},
        Stretch{},
    }
        .AttachTo(*this);
    Bicim.SetBold(true);

    hes_sev_sab.OnClick += [this] { ShowSeviye(); };
    Hs_Sev.OnExit += [this] { Hs_SevExit(); };
    source.OnDataChange += [this](TField* field) {
        if (field || !row_.Active())
            return;
        count_ = row_["HS_SEV"].AsInteger();
        ShowSeviye();
    };
}

bool LevelSettingsPage::CountIsValid() const
{
    return Hs_Sev.AsInteger() >= 1 && Hs_Sev.AsInteger() <= kMostLevels;
}

void LevelSettingsPage::Check()
{
    if (hes_sev_sab.Checked() && !CountIsValid())
        AbortAt(Hs_Sev);
    // Only the last level may be left without digits, as leaving a level tells: a save right after the count was
    // changed, which leaves the levels after the first at 0, would give the codes fewer levels than the count.
    for (int i = 0; hes_sev_sab.Checked() && i < Hs_Sev.AsInteger(); ++i) {
        if (levels_[i]->AsInteger() <= 0 && (i == 0 || i + 1 < Hs_Sev.AsInteger()))
            AbortAt(*levels_[i]);
    }
    // The count and the lengths make one format: a save that changes any of them writes them all, so that the row
    // holds this window's format and not a mix of it with the levels that another station changed meanwhile, which
    // neither window checked and which may be longer than a code can be.
    QList<TField*> format{Hs_Sev.Field()};
    for (TDBNEdit* level : levels_)
        format << level->Field();
    if (std::ranges::any_of(format, &TField::IsEdited)) {
        for (TField* field : format)
            field->SetEdited(true);
    }
}

namespace {

/// The preview after a level is left: its segment, where the preview has one, takes the new length; otherwise the level
/// is added in its own place. A level left before those ahead of it stands after an empty segment for each, as " -XX"
/// for the second and " --XXX" for the third, until they are left too.
QString PreviewWithLevel(const QString& preview, int index, int length)
{
    const QString digits(length, u'X');
    if (index == 0) {
        if (!preview.contains(u'X'))
            return preview + digits;
        const qsizetype end = preview.indexOf(u'-');
        return " " + digits + (end < 0 ? QString() : preview.mid(end));
    }
    QStringList segments = preview.split(u'-');
    while (segments.size() <= index)
        segments << QString();
    segments[index] = digits;
    return segments.join(u'-');
}

} // namespace

void LevelSettingsPage::ShowSeviye()
{
    const bool tracked = hes_sev_sab.Checked();
    Hs_Sev.SetEnabled(tracked);
    for (int i = 0; i < kMostLevels; ++i) {
        levels_[i]->SetEnabled(tracked && i < std::max(count_, 1));
        if (tracked)
            levels_[i]->SetVisible(count_ == 0 || i < count_);
    }
}

int LevelSettingsPage::SeviyeToplam() const
{
    QList<int> lengths;
    for (int i = 0; i < std::min(Hs_Sev.AsInteger(), kMostLevels); ++i)
        lengths << levels_[i]->AsInteger();
    return static_cast<int>(LevelMask(lengths).size());
}

void LevelSettingsPage::Hs_SevExit()
{
    if (!CountIsValid()) {
        Hs_Sev.SetFocus();
        return;
    }
    if (Hs_Sev.AsInteger() != count_) {
        count_ = Hs_Sev.AsInteger();
        ShowSeviye();
        for (TDBNEdit* level : levels_)
            *level->Field() = level == levels_.front() ? kMainAccountLength : 0;
        Bicim.SetCaption(" ");
    }
    levels_.front()->SetFocus();
}

void LevelSettingsPage::LevelExit(int index)
{
    TDBNEdit& level = *levels_[index];
    const int length = level.AsInteger();
    if (const int excess = SeviyeToplam() - kLongestAccountCode; excess > 0) {
        *level.Field() = std::max(length - excess, 0);
        Hs_Sev.SetFocus();
    } else if (length == 0) {
        if (index == 0 || index + 1 < count_)
            level.SetFocus();
    } else {
        Bicim.SetCaption(PreviewWithLevel(Bicim.GetCaption(), index, length));
    }
}

CurrencySettingsPage::CurrencySettingsPage(TDataSource& source)
    : source_(source), OranDovTipRhb(Add<TRehberBtn>("OranDovTipRhb", OranDovTip, CurrencyLookup()))
{
    // The two kinds of books side by side, so that the window fits a laptop's screen.
    Column{
        Row{dovizli_tavelmor, TopYontem},
        EnfKZ,
        Row{Column{monetaryGain_.Item(), monetaryLoss_.Item()},
            Column{adjustmentDebit_.Item(), adjustmentCredit_.Item()}},
        Group{"Oranlar", OranTip, Field{"Yıl Gün Sayısı", YilGun}, Field{OranDovTip_L, OranDovTip, OranDovTipRhb},
              Field{"Peşine İndirgenecek Min. Gün Sayısı", MinGun}},
        Stretch{},
    }
        .AttachTo(*this);
    LinkLabel(OranDovTip_L, ActDovizIsim, {&OranDovTip});

    dovizli_tavelmor.OnClick += [this] {
        EnableForKind();
        if (row_.Editing())
            ResetWhatKindLacks();
    };
    OranTip.OnClick += [this] { EnableForKind(); };
    source.OnDataChange += [this](TField* field) {
        if (!field)
            EnableForKind();
    };
    YilGun.OnExit += [this] {
        if (!DaysOfYearAreValid())
            YilGun.SetFocus();
    };
    OranDovTip.OnExit += [this] {
        if (!RateCurrencyExists())
            OranDovTip.SetFocus();
    };
}

bool CurrencySettingsPage::KindIsOneOf(QStringView kinds) const
{
    // The older kind "N" has no item, and is found in the row alone.
    const QString stored = row_.Active() ? row_["DOVIZLI_TAVELMOR"].AsString() : QString();
    return kinds.contains((dovizli_tavelmor.Value() + stored + "T").front());
}

void CurrencySettingsPage::EnableForKind()
{
    for (AccountField* account : {&monetaryGain_, &monetaryLoss_})
        account->SetEnabled(!KindIsOneOf(kWithoutMonetaryAccounts));
    for (AccountField* account : {&adjustmentDebit_, &adjustmentCredit_})
        account->SetEnabled(KindIsOneOf(kInflationKinds));
    EnfKZ.SetEnabled(KindIsOneOf(kChoosesGainSource));
    TopYontem.SetEnabled(KindIsOneOf(kInflationKinds));
    for (Control* rate : std::initializer_list<Control*>{&OranTip, &OranDovTip, &OranDovTipRhb, &MinGun})
        rate->SetEnabled(KindIsOneOf(kRateKinds));
    YilGun.SetEnabled(KindIsOneOf(kRateKinds) && OranTip.Value() == "Y");
}

void CurrencySettingsPage::ResetWhatKindLacks()
{
    constexpr int usualDaysOfYear = 360;
    const auto clear = [this](std::initializer_list<const char*> fields) {
        for (const char* field : fields)
            Require(row_[field], QString());
    };
    if (KindIsOneOf(kWithoutMonetaryAccounts))
        clear({"CEVRIM_GELIR", "CEVRIM_GIDER"});
    if (!KindIsOneOf(kChoosesGainSource))
        Require(row_[spare::tavaprm::EnflasyonFarkKaynagi], KindIsOneOf(kGainFromNonMonetary) ? "N" : "P");
    if (!KindIsOneOf(kInflationKinds))
        clear({spare::tavaprm::KonsolideYontem, "ENF_DUZ_HESKOD_ALACAK", "ENF_DUZ_HESKOD_BORC"});
    if (!KindIsOneOf(kRateKinds)) {
        ResetRates();
        Require(row_["YILGUNSAY"], usualDaysOfYear);
    }
}

void CurrencySettingsPage::ResetRates()
{
    Require(row_["AYLIKYILLIK"], "A");
    Require(row_["ORANDOVTIP"], 0);
    Require(row_["MINGUN"], 0);
}

void CurrencySettingsPage::Check()
{
    // What the kind lacks was emptied as it was chosen. A kind that this window left as it found it empties nothing:
    // the row's other columns may hold what another station has saved since the window read the row.
    if (row_["DOVIZLI_TAVELMOR"].IsEdited())
        ResetWhatKindLacks();
    CheckConsolidatedMethod();
    CheckRates();
}

void CurrencySettingsPage::CheckConsolidatedMethod()
{
    const QString method = TopYontem.Value();
    const bool refused = (KindIsOneOf(u"I") && method != "I" && method != "B") ||
                         (KindIsOneOf(u"E") && method != "E" && method != "H") || (KindIsOneOf(u"BA") && method == "H");
    if (refused) {
        Tell(msg::YontemTipleUyumsuz);
        AbortAt(TopYontem);
    }
}

void CurrencySettingsPage::CheckRates()
{
    if (!KindIsOneOf(kRateKinds))
        ResetRates();
    if (row_["AYLIKYILLIK"].AsString() == "A")
        Require(row_["YILGUNSAY"], 0);
    else if (!DaysOfYearAreValid())
        AbortAt(YilGun);
    if (!RateCurrencyExists())
        AbortAt(OranDovTip);
}

bool CurrencySettingsPage::DaysOfYearAreValid() const
{
    return YilGun.AsInteger() >= 0 && YilGun.AsInteger() <= 365;
}

bool CurrencySettingsPage::RateCurrencyExists() const
{
    return OranDovTip.AsInteger() == 0 || CurrencyName(OranDovTip.AsInteger());
}

RoundingSettingsPage::RoundingSettingsPage(TDataSource& source) : source_(source)
{
    std::array<LayoutItems, 2> columns;
    for (int i = 0; i < kRoundingMaskCount; ++i) {
        masks_.emplace_back(*this, source, QString("yuvhesmaske%1").arg(i + 1), QString("%1-").arg(i + 1));
        columns[i / (kRoundingMaskCount / 2)].push_back(masks_.back().Item());
    }
    // The method beside the accounts that it writes to, so that the window fits a laptop's screen.
    Column{
        Row{yuvyontem, Group{gbHesap, Row{Column{debit_.Item()}, Column{credit_.Item()}}}},
        Group{gbMaske, Row{Column(columns[0]), Column(columns[1])}},
        Field{"Maksimum Yuvarlama Farkı Tutarı", MaxYuvTut},
        Stretch{},
    }
        .AttachTo(*this);
    yuvyontem.OnClick += [this] { EnableForMethod(); };
    EnableForMethod();
}

void RoundingSettingsPage::EnableForMethod()
{
    gbHesap.SetEnabled(yuvyontem.ItemIndex() == 0);
    gbMaske.SetEnabled(yuvyontem.ItemIndex() == 1);
}

void RoundingSettingsPage::Check()
{
    if (MaxYuvTut.Field()->AsDecimal() <= 0)
        AbortAt(MaxYuvTut);
    if (yuvyontem.Field()->AsInteger() != 0)
        return YuvarlamaMaskeleriKontrol();
    for (TDBNEdit* account : {&debit_.edit, &credit_.edit}) {
        if (!account->Text().trimmed().isEmpty() && !AcceptDetailAccount(*account))
            AbortAt(*account);
    }
}

void RoundingSettingsPage::YuvarlamaMaskeleriKontrol()
{
    bool gap = false;
    for (const AccountField& mask : masks_) {
        const QString text = mask.edit.Text();
        if (text.isEmpty())
            gap = true;
        else if (gap)
            Abort();
        else if (!MaskeDesenMi(text) && !AcceptDetailAccount(mask.edit))
            AbortAt(masks_.front().edit);
    }
}

} // namespace tavelmor
