#include "declarations/framework/declaration_form.h"

// The checks of the identity data that every declaration carries, run before its file is written. The first broken
// one turns to its page, focuses its field and raises a warning, which stops the writing.

#include "core/lib/sql_text.h"
#include "core/lib/text_helpers.h"
#include "platform/errors.h"
#include "platform/whole_characters.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message KimlikYok{3221};
constexpr Message TcknHane{3222};
constexpr Message VknHane{3223};
constexpr Message MukellefKimligiFarkli{3225};
constexpr Message DigerKimligiAyni{3226};
constexpr Message EnFazla{3218};
constexpr Message SayiOlamaz{3233};
constexpr Message SoyadiBos{2801};
constexpr Message SoyadiKisa{3406};
constexpr Message AlanHatali{3217};
constexpr Message EpostaHatali{3232};
constexpr Message TelefonHatali{2942};
constexpr Message TicSicilNo{3623};
constexpr Message Eposta{3624};
constexpr Message IrtibatTel{3625};
constexpr Message DonemFormati{3498};
} // namespace msg

constexpr int kTcknLength = 11;
constexpr int kVknLength = 10;
constexpr int kNameLength = 30;
constexpr int kRegistryLength = 20;
constexpr int kAreaLength = 3;
constexpr int kNumberLength = 7;

/// A check that failed: its message, and the field that the user is led to.
struct Refusal {
    Caption message;
    Control* focus = nullptr;
};

QString Trimmed(const Control& control)
{
    return control.Text().trimmed();
}

[[noreturn]] void Refuse(const Caption& message, Control* focus = nullptr)
{
    throw Refusal{message, focus};
}

void MaxLength(Control& edit, int limit)
{
    if (CharacterCount(Trimmed(edit)) > limit)
        Refuse(msg::EnFazla.Format(QString::number(limit)), &edit);
}

/// An exact length has no reason of its own: the caller's message says which field.
void ExactLength(Control& edit, int length)
{
    if (Trimmed(edit).size() != length)
        Refuse(Caption(), &edit);
}

/// A name may not be a number. Only decimal digits count, so that a name such as "XEROX" is not read as one.
void NotNumeric(Control& edit)
{
    const QString text = Trimmed(edit);
    qsizetype start = 0;
    if (start < text.size() && (text[start] == u'+' || text[start] == u'-'))
        ++start;
    qsizetype end = start;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    const QStringView digits = QStringView(text).sliced(start, end - start);
    if (std::any_of(digits.begin(), digits.end(), [](QChar digit) { return digit != u'0'; }))
        Refuse(msg::SayiOlamaz.Format(text), &edit);
}

void Adi(Control& edit)
{
    NotNumeric(edit);
    MaxLength(edit, kNameLength);
}

void Soyadi(Control& edit)
{
    const QString text = Trimmed(edit);
    if (text.isEmpty())
        Refuse(msg::SoyadiBos, &edit);
    if (CharacterCount(text) < 2)
        Refuse(msg::SoyadiKisa, &edit);
    Adi(edit);
}

void EPosta(Control& edit)
{
    if (!Trimmed(edit).isEmpty() && !IsValidEMail(Trimmed(edit)))
        Refuse(Caption(), &edit);
}

void KimlikNo(Control& tckn, Control& vkn)
{
    if (Trimmed(tckn).isEmpty() && Trimmed(vkn).isEmpty())
        Refuse(msg::KimlikYok, &tckn);
    if (!Trimmed(tckn).isEmpty() && Trimmed(tckn).size() != kTcknLength)
        Refuse(msg::TcknHane, &tckn);
    if (!Trimmed(vkn).isEmpty() && Trimmed(vkn).size() != kVknLength)
        Refuse(msg::VknHane, &vkn);
}

} // namespace

/// The checks, step by step. Each step names its page and the field to focus, and may wrap the reason of its check
/// into a message that names the field.
struct DeclarationChecks {
    TFrmBeyannameBase& form;

    void Step(TTabSheet& page, Control& focus, const std::function<void()>& check,
              std::optional<Message> wrap = std::nullopt, Caption label = {})
    {
        try {
            check();
        } catch (const Refusal& refusal) {
            form.pgcBeyanname.SetActivePage(page);
            Control& target = refusal.focus && !wrap ? *refusal.focus : focus;
            if (target.CanFocus())
                target.SetFocus();
            RaiseWarning(wrap ? wrap->Format(label.Text(), refusal.message.Text()) : refusal.message);
        }
    }

    void Run()
    {
        auto& f = form;
        Step(f.tsGenelBilgiler, f.txtTcKimlikNo, [&] { KimlikNo(f.txtTcKimlikNo, f.txtVergiKimlikNo); });
        Step(f.tsGenelBilgiler, f.txtSoyadi, [&] { Soyadi(f.txtSoyadi); });
        Step(f.tsGenelBilgiler, f.txtAdi, [&] { Adi(f.txtAdi); });
        Step(
            f.tsGenelBilgiler, f.txtTicSicilNo, [&] { MaxLength(f.txtTicSicilNo, kRegistryLength); }, msg::AlanHatali,
            msg::TicSicilNo);
        Step(
            f.tsGenelBilgiler, f.txtEposta, [&] { EPosta(f.txtEposta); }, msg::EpostaHatali, msg::Eposta);
        Step(
            f.tsGenelBilgiler, f.txtIrtibatTel__1, [&] { ExactLength(f.txtIrtibatTel__1, kAreaLength); },
            msg::TelefonHatali, msg::IrtibatTel);
        Step(
            f.tsGenelBilgiler, f.txtIrtibatTel__2, [&] { ExactLength(f.txtIrtibatTel__2, kNumberLength); },
            msg::TelefonHatali, msg::IrtibatTel);
        if (f.tsDuzenlemeBilgileri.Visible() && f.Data().BeyannameTipi != TBeyannameTipi::btGeciciVergi)
            Duzenleme();
    }

    /// Who prepared the declaration; nothing to check while the common page's box is ticked, whatever a family has it
    /// ask: the withholding declaration's asks whether the taxpayer declares in the months after.
    void Duzenleme()
    {
        auto& f = form;
        if (f.chkBeyanEdilecekBilgimYok.Checked())
            return;
        TTabSheet& page = f.tsDuzenlemeBilgileri;
        Step(page, f.txtDuzenlemeTCKimlikNo, [&] { KimlikNo(f.txtDuzenlemeTCKimlikNo, f.txtDuzenlemeVergiKNo); });
        Step(page, f.txtDuzenlemeAdi, [&] { Adi(f.txtDuzenlemeAdi); });
        Step(page, f.txtDuzenlemeSoyadi, [&] { Soyadi(f.txtDuzenlemeSoyadi); });
        Step(
            page, f.txtDuzenlemeTicaretSicilNo, [&] { MaxLength(f.txtDuzenlemeTicaretSicilNo, kRegistryLength); },
            msg::AlanHatali, msg::TicSicilNo);
        Step(
            page, f.txtDuzenlemeEPosta, [&] { EPosta(f.txtDuzenlemeEPosta); }, msg::EpostaHatali, msg::Eposta);
        Step(
            page, f.txtDuzenlemeTelNo__1, [&] { ExactLength(f.txtDuzenlemeTelNo__1, kAreaLength); }, msg::AlanHatali,
            msg::IrtibatTel);
        Step(
            page, f.txtDuzenlemeTelNo__2, [&] { ExactLength(f.txtDuzenlemeTelNo__2, kNumberLength); }, msg::AlanHatali,
            msg::IrtibatTel);
        Step(page, f.txtDuzenlemeTCKimlikNo, [&] { Kimlik(); });
    }

    /// The preparer is the taxpayer, or someone else, as the capacity says.
    void Kimlik()
    {
        auto& f = form;
        const bool kendisi = f.rgDuzenlemeHSV.ItemIndex() == 0;
        const std::pair<Control*, Control*> pairs[] = {{&f.txtDuzenlemeTCKimlikNo, &f.txtTcKimlikNo},
                                                       {&f.txtDuzenlemeVergiKNo, &f.txtVergiKimlikNo}};
        for (const auto& [preparer, taxpayer] : pairs) {
            const bool same = DBSameText(Trimmed(*preparer), Trimmed(*taxpayer));
            if (kendisi && !same)
                Refuse(msg::MukellefKimligiFarkli, preparer);
            // Two empty numbers name nobody, so they do not make the preparer the taxpayer.
            if (!kendisi && same && !Trimmed(*preparer).isEmpty())
                Refuse(msg::DigerKimligiAyni, preparer);
        }
    }
};

bool TFrmBeyannameBase::ValidateFormData()
{
    DeclarationChecks{*this}.Run();
    return true;
}

bool IsDigit(const QString& text)
{
    if (text.isEmpty() || text.contains(u'.') || text.contains(u','))
        return false;
    // Read as a number of any size, not as a 64-bit integer: a long row of digits is still a number.
    bool number = false;
    const double value = text.toDouble(&number);
    return number && std::isfinite(value);
}

QString ParseDonemFormat(DeclarationSource& form, const QString& text, const DonemParcasi wanted, bool errorMessage)
{
    if (text.isEmpty())
        return {};
    const auto at = [&](qsizetype position) { return position < text.size() ? text[position] : QChar(); };
    // Each part is its digits: a sign or a blank that a number would take goes into the authority's file as it
    // stands, and a part cut short is no year or month of the period.
    const auto digits = [](const QString& piece) {
        return std::ranges::all_of(piece, [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    const auto part = [&](qsizetype start, qsizetype length) {
        const QString piece = text.mid(start, length);
        if (piece.size() == length && digits(piece) && IsDigit(piece))
            return piece;
        if (errorMessage)
            form.RaiseBeyanErr(msg::DonemFormati);
        return QString();
    };
    if (errorMessage) {
        const auto separator = [](QChar c) { return c == u'/' || c == u'.'; };
        if (!separator(at(4)) || !separator(at(12)) || at(7) != u'-')
            form.RaiseBeyanErr(msg::DonemFormati);
    }
    const QString yil1 = part(0, 4), ay1 = part(5, 2), yil2 = part(8, 4), ay2 = part(13, 2);
    switch (wanted) {
    case DonemParcasi::Yil1: return yil1;
    case DonemParcasi::Yil2: return yil2;
    case DonemParcasi::Ay1: return ay1;
    case DonemParcasi::Ay2: return ay2;
    case DonemParcasi::Hepsi: break;
    }
    return yil1 + ay1 + yil2 + ay2;
}

} // namespace tavelmor
