/*
 * Tells the chosen recipients that a voucher was cancelled, by mail, text message and
 * notification. The work is split in two: the constructor looks up the recipients and composes the
 * mail from the voucher's header and lines, and Send hands everything out. The object must
 * therefore be made while the voucher can still be read; Send queries none of its rows and can
 * follow the deletion.
 */
#include "ledger/vouchers/cancellation_notice.h"

#include "core/db/sql.h"
#include "core/lib/local_calendar.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "platform/messages.h"
#include "platform/services.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message NumaraliFis{1340};
constexpr Message AyindanSilindi{1341};
constexpr Message Sirket{1342};
constexpr Message FisIptali{1343};
constexpr Message Aciklama1{535};
constexpr Message Aciklama2{536};
constexpr Message FisIptalEdildi{2057};
constexpr Message Borc{335, nmDekont};
constexpr Message Alacak{337, nmDekont};
} // namespace msg

// Drives both the heading row and the cells, so the two stay in step. Each name must be a column
// of the query in LineTable: HES_AD, REF_ACK and PROJE_ACK are aliases of joined names, the others
// come from the line itself.
constexpr std::pair<const char*, Message> kLineColumns[] = {
    {"SUBE_KODU", Message{1154, nmDekont}},
    {"SIRA", Message{317, nmDekont}},
    {"HES_KOD", Message{503}},
    {"HES_AD", Message{504}},
    {"TARIH", Message{533}},
    {"BA", Message{635}},
    {"ACIKLAMA", Message{541}},
    {"TUTAR", Message{632}},
    {"MIKTAR", Message{609}},
    {"REF_KOD", Message{1244}},
    {"REF_ACK", Message{540}},
    {"DOVIZTIP", Message{580}},
    {"DOVIZTUT", Message{637}},
    {"PROJE_KODU", Message{1222}},
    {"PROJE_ACK", Message{1223}},
};

// Only the text is escaped, so a less-than sign in a description shows as itself. The tag and
// attributes go in as they are, and attributes must bring their own leading space.
QString Element(const QString& tag, const QString& text, const QString& attributes = {})
{
    return '<' + tag + attributes + '>' + text.toHtmlEscaped() + "</" + tag + '>';
}

QString Fact(Message caption, const QString& value)
{
    return "<tr>" + Element("th", caption.Text(), R"( align="left")") + Element("td", value) + "</tr>";
}

QString LineTable(const VoucherKey& key)
{
    QString html = "<table><tr>";
    for (const auto& [column, title] : kLineColumns)
        html += Element("th", title.Text());
    html += "</tr>";
    // The left joins keep a line whose account, reference or project has no match; an inner join
    // would drop it from the mail.
    for (const DbRow& line :
         Select(R"(SELECT M.*, P.HS_ADI AS HES_AD, R.GRUP_ISIM AS REF_ACK, P2.PROJE_ACIKLAMA AS PROJE_ACK
                                       FROM TAVFIS M
                                       LEFT JOIN MUPLAN P ON P.HESAP_KODU = M.HES_KOD
                                       LEFT JOIN TAVAREF R ON R.GRUP_KOD = M.REF_KOD
                                       LEFT JOIN PROJE P2 ON P2.PROJE_KODU = M.PROJE_KODU
                                       WHERE M.YIL_KODU = :yil AND M.AY_KODU = :ay AND M.FISNO = :fisno
                                       ORDER BY M.SIRA)",
                key.ToParams())) {
        const QString side = (SideOf(line["BA"]) == Side::Debit ? msg::Borc : msg::Alacak).Text();
        html += "<tr>";
        // The names are plain character pointers, so qstrcmp compares their contents where ==
        // would compare addresses. The BA cell shows the caption of its side instead of the stored
        // value.
        for (const auto& [column, title] : kLineColumns)
            html += Element("td", qstrcmp(column, "BA") == 0 ? side : line[column].AsString(), R"( align="center")");
        html += "</tr>";
    }
    return html + "</table>";
}

} // namespace

// The stored month is converted to the local calendar once, for the mail and the summary alike,
// and padded to two digits: 3 becomes 03.
CancellationNotice::CancellationNotice(const VoucherKey& key, bool withLines)
    : key_(key),
      month_(QString::number(LocalizationConvert::DBMonthToFarsiMonth(key.period.month)).rightJustified(2, '0'))
{
    if (auto* notices = FindService<OperationNotices>())
        recipients_ = notices->GetIslemAlicilari(NoticeOperation::VoucherCancelled);
    // One mail or copy recipient is enough. Otherwise the page stays empty and its queries are not
    // run.
    if (Session().EPostaSistemiVar && !(recipients_.mail.isEmpty() && recipients_.copy.isEmpty()))
        page_ = Page(withLines);
}

void CancellationNotice::Send() const
{
    auto* notices = FindService<OperationNotices>();
    if (!notices)
        return;
    // An empty page is the sign that no mail is due, as decided in the constructor.
    if (!page_.isEmpty())
        notices->SendMail(recipients_, msg::FisIptali.Text(), page_);
    if (Session().SMSSistemiVar)
        FisIptalSMSGonder(*notices);
    // Unlike mail and text message, this depends on no session switch or recipient list here, only
    // on the service being present.
    FisIptalBildirimGonder(*notices);
}

QString CancellationNotice::Page(bool withLines) const
{
    const DbRow header = SelectRow(QString("SELECT MASACIK1, MASACIK2 FROM TAVMAS") + kWhereHeader, key_.ToParams());
    QString html = R"(<html><head><meta charset="utf-8">)" + Element("title", msg::FisIptali.Text()) + "</head><body>";
    html += QStringList{Element("b", key_.number), msg::NumaraliFis.Text(), Element("b", month_),
                        msg::AyindanSilindi.Text()}
                .join(' ');
    html += R"(<br><br><br><center><table width="100%">)" + Fact(msg::Sirket, Session().GetSirketAdi()) +
            Fact(msg::Aciklama1, header["MASACIK1"].AsString()) + Fact(msg::Aciklama2, header["MASACIK2"].AsString()) +
            "</table></center>";
    // The header facts are always in the mail; the lines cost a second query and are added only on
    // request.
    if (withLines)
        html += "<br><br><br>" + LineTable(key_);
    return html + "</body></html>";
}

QString CancellationNotice::Summary() const
{
    // Gives the caption, then company, month and number parted by commas, ending for example in
    // "03, 000000000000012". The text message and the notification share it.
    return msg::FisIptalEdildi.Text() + ' ' + Session().GetSirketAdi() + ", " + month_ + ", " + key_.number;
}

void CancellationNotice::FisIptalSMSGonder(OperationNotices& notices) const
{
    // Number, month and user name also go along as separate values beside the finished text.
    if (!recipients_.sms.isEmpty())
        notices.SMSGonder(recipients_.sms, Summary(), {key_.number, month_, Session().GetKullaniciAdi()});
}

void CancellationNotice::FisIptalBildirimGonder(OperationNotices& notices) const
{
    notices.SendIslemNotification(msg::FisIptali.Text(), Summary(), NoticeOperation::VoucherCancelled,
                                  kAccountingNoticeCategory, false);
}

} // namespace tavelmor
