/*
 * Checks how the current session is attached, shared with a worker thread and written into SQL,
 * and how installation settings, custom parameters, web addresses and voucher printing behave
 * around it. Several tests make a local session current with a SessionScope, which lasts until the
 * end of its block, so that code calling Session() finds it. Settings::User() outlives a test, so
 * the tests that write there remove their keys through a scope guard.
 */
#include "core/session/commercial_session.h"
#include "core/session/core_thread.h"
#include "core/session/custom_parameters.h"
#include "core/session/host.h"
#include "core/session/installation.h"
#include "core/session/integration_settings.h"
#include "core/session/modules.h"
#include "core/session/payroll_session.h"
#include "core/session/suite_services.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"
#include "support/message_log.h"

#include <QDir>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

TEST(Session, ScopesNestAndEndWithTheirSession)
{
    TG_VClass outer;
    {
        const SessionScope first(outer);
        {
            TG_VClass inner;
            const SessionScope second(inner);
            EXPECT_EQ(&Session(), &inner);
        }
        EXPECT_EQ(&Session(), &outer);
    }
    EXPECT_THROW(Session(), std::logic_error);

    // The unique_ptr is a temporary, so the session dies at the end of this statement, just after
    // being attached. Its end must also detach it, or HasSession() would report a dangling
    // pointer.
    AttachSession(std::make_unique<TG_VClass>().get());
    EXPECT_FALSE(HasSession());
}

TEST(Session, AWorkerKeepsItsProgramWhileTheUserChangesWindows)
{
    TG_VClass session;
    const SessionScope scope(session);
    session.SetModulNo(12);
    session.SetProgramNo(4);

    // Holds the worker back until the window has moved to program 2, so its read surely comes
    // after the change. It must still see 4, the number at its start, and its own 266 must not
    // reach the window.
    QSemaphore windowChanged;
    int seen = 0;
    TCoreThread worker([&] {
        windowChanged.acquire();
        seen = &Session() == &session ? Session().GetProgramNo() : -1;
        Session().SetProgramNo(266);
        RaiseWarning("durdu");
    });
    worker.start();
    session.SetProgramNo(2);
    windowChanged.release();

    // The warning raised in the worker comes out here, in the thread that joins it. The join must
    // precede the read of seen, which the worker writes without a lock.
    EXPECT_THROW(worker.Join(), EKovrelWarning);
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(session.GetProgramNo(), 2);

    // After the lock a new number is dropped without an error: 9 is ignored and 2 stays.
    session.LockModProgNumbers();
    session.SetProgramNo(9);
    EXPECT_EQ(session.GetProgramNo(), 2);
}

TEST(Session, OutsideTextStaysInsideItsLiteral)
{
    TPG_VClass session;
    const SessionScope scope(session);
    session.SetIsYeri("A'1");
    EXPECT_EQ(session.WhereXValue(), " (ISYERI = 'A''1') ");

    EXPECT_TRUE(session.GetExecutedSQLInfo(true).contains("<FrmCap><![CDATA[ ]]></FrmCap></KovQInfo>"));
    // The characters ]]> would end the CDATA section early. They are split over two sections, a]]
    // and >b, which a reader joins back to a]]>b.
    session.SetAktifMenuBaslik("a]]>b");
    EXPECT_TRUE(session.GetExecutedSQLInfo(true).contains("<FrmCap><![CDATA[a]]]]><![CDATA[>b]]></FrmCap>"));
}

TEST(Session, RegistersInEachServersOwnWords)
{
    // In middle, 1 and 3 are the Isletme_Kodu and SubeKodu set below and -999 is the user's group.
    // PostgreSQL takes named arguments, so its middle checks just the doubled apostrophe in the
    // name.
    const struct {
        TDataBaseType type;
        const char* start;
        const char* middle;
        const char* removal;
    } cases[] = {
        {dtMsSQL, "EXEC KSP_FRKOVSESGUNCELLE_EX 5,'D''ARC',", ",1,3,'H','H','H',-999,'H',0,1,'H','",
         "EXEC KSP_KOVSESSIL"},
        {dtOracle, "BEGIN KSP_FRKOVSESGUNCELLE_EX(5,'", ",1,3,'H','H','H',-999,'H',0,1,'H','",
         "BEGIN KSP_KOVSESSIL; END;"},
        {dtPostgreSQL, "SELECT KSP_FRKOVSESGUNCELLE(PKOVUSERID => '5', ", "'D''ARC'", "SELECT KSP_KOVSESSIL()"},
    };
    for (const auto& expected : cases) {
        TG_VClass session({.type = expected.type});
        const SessionScope scope(session);
        session.SetUser({.number = 5, .name = "D'ARC", .group = -999});
        session.Isletme_Kodu = 1;
        session.SetSubeKodu(3);
        session.SubeliTavelmor = true;

        const QString statement = session.RegistrationStatement(true);
        EXPECT_TRUE(statement.startsWith(expected.start) && statement.contains(expected.middle))
            << qPrintable(statement);
        EXPECT_EQ(session.RegistrationStatement(false), expected.removal);
    }
}

TEST(Installation, ArgumentsOverrideTheSettingsOfTheirOwnProductLine)
{
    Settings::User().Write("Demirbas/VeriTabaniAdi", "AYAR");
    Settings::User().Write("Demirbas/VeriTabaniTipi", "oracle");
    const auto cleanUp = qScopeGuard([] { Settings::User().Remove("Demirbas"); });
    Settings::User().Write("Demirbas/VeriTabaniTarihFormati", "dd/mm/yyyy");
    QStringList arguments = {"/KokDizin=/opt/kok", "VeriTabaniAdi=SATIR",     "VeriTabaniSifresi=gizli",
                             "/RightToLeft",       "VeriTabaniSayiFormati=,", "VeriTabaniTarihFormati=yyyy"};

    const Installation own = Installation::Read(ptFixedAssets, arguments);
    EXPECT_EQ(own.OrtakDizin(), "/opt/kok/Ortak/");
    EXPECT_EQ(own.Sirket, "SATIR");
    EXPECT_EQ(own.Connection.type, dtOracle);
    EXPECT_EQ(own.Connection.password, "");
    EXPECT_EQ(own.DilNo, 2);
    // How numbers and dates are written into SQL is the installation's, not the command line's.
    EXPECT_EQ(own.SayiAyirac, u'.');
    EXPECT_EQ(own.DBDateFormat, "dd/mm/yyyy");

    // With Paket=0 the same arguments no longer count for this product line, and the stored name
    // is used.
    EXPECT_EQ(Installation::Read(ptFixedAssets, arguments << "Paket=0").Sirket, "AYAR");
}

TEST(Installation, TheKeyFileDerivesPasswordsOnlyWhenItsLastEntryIsFilled)
{
    const QTemporaryDir root;
    QDir(root.path()).mkdir("VTGuvenlik");
    Settings::User().Write("Kurulum/KokDizin", root.path());
    const auto cleanUp = qScopeGuard([] { Settings::User().Remove("Kurulum/KokDizin"); });

    // The file is 390 bytes long and its last entry starts at 351. With the first entry filled and
    // that one empty, the given password comes back unchanged.
    QByteArray keys(390, '\0');
    keys.replace(0, 4, "\3abc");
    WriteFileBytes(root.filePath("VTGuvenlik/DBSecur.Key"), keys);
    EXPECT_EQ(TG_VClass().CalcDBPassword("ali", "verilen"), "verilen");

    keys.replace(351, 4, "\3xyz");
    WriteFileBytes(root.filePath("VTGuvenlik/DBSecur.Key"), keys);
    const TG_VClass session;
    EXPECT_NE(session.CalcDBPassword("ali", "verilen"), "verilen");
    // A derived password depends neither on the given one, a or b, nor on the case of the user
    // name.
    EXPECT_EQ(session.CalcDBPassword("kovrel", "a"), session.CalcDBPassword("KOVREL", "b"));
    EXPECT_EQ(session.CalcNPDBPassWord(ptPayroll, "ali", "verilen"), "verilen");
    EXPECT_EQ(session.CalcNPDBPassWord(8, "KOVREL", "verilen"), "verilen");
}

TEST(Modules, AreFoundByNumber)
{
    EXPECT_EQ(GetModulIndex(nmTavelmor), 10);
    EXPECT_EQ(GetModulNumber(95), nmWidget);
    EXPECT_THROW(GetModulIndex(2), Exception);
}

TEST(CustomParameters, KeepTheFirstValueAndConvertStrictly)
{
    TOzelPrgParam store;
    store.AddPrgItem("G", "ORAN", "12.5");
    store.AddPrgItem("G", "ORAN", "99");
    EXPECT_EQ(store.Get_GrpDblVal("G", "ORAN"), 12.5_d);
    EXPECT_THROW(store.Get_GrpIntVal("G", "YOK"), EConvertError);

    // Unlike AddPrgItem, which leaves an existing entry alone, this overwrites it in place, so the
    // count stays 1.
    store.Set_Value(TOzelPrgParam::LookupKey("G", "ORAN"), "7");
    EXPECT_EQ(store.Get_GrpIntVal("G", "ORAN"), 7);
    EXPECT_EQ(store.Items().size(), 1);
}

TEST(IntegrationSettings, CountFromOneAndRoundRatesToEven)
{
    TFatura_entegre invoices;
    // Both rates are ties: 8.5 goes down to 8 and 9.5 up to 10, where rounding halves up would
    // give 9 and 10.
    invoices.VATRatio[1] = 8.5_d;
    invoices.VATRatio[7] = 9.5_d;
    EXPECT_EQ(invoices.Get_VATRatio(1), 8);
    EXPECT_EQ(invoices.Get_VATRatio(7), 10);
    EXPECT_THROW(invoices.PurchaseAccCode[0], Exception);
    EXPECT_THROW(invoices.SalesCode[5], Exception);
}

TEST(Host, OpensAddressesOnAWebDesktop)
{
    struct WebHost : IHost {
        void WebAction(const TWebActionData& action) override { urls << action.Url; }
        QStringList urls;
    } host;
    TG_VClass session;
    const SessionScope scope(session);
    session.SetHost(&host);
    session.GetCustomParams().AddPrgItem("INTERNAL_DESKTOP", "DESKTOP_WEB_STYLE");

    // An address with nothing after its scheme is dropped before it reaches the host.
    URLAc("http://");
    URLAc("http://localhost/yardim");
    EXPECT_EQ(host.urls, QStringList{"http://localhost/yardim"});
}

TEST(SuiteServices, AVoucherIsPrintedOnlyAfterYes)
{
    struct Printer : VoucherPrinter {
        void FisBasim(int design, const QString& number, int year, int month) override
        {
            printed << QString("%1 %2 %3/%4").arg(design).arg(number).arg(year).arg(month);
        }
        QStringList printed;
    } printer;
    const ScopedService<VoucherPrinter> service(printer);
    MessageLog messages([](const QString& text) { ADD_FAILURE() << qPrintable(text); });
    // Used up in order: No for voucher 1, Yes for voucher 2. The caller passes month before year,
    // while the printer gets year before month, hence 2025/3.
    messages.answers = {Answer::No, Answer::Yes};

    TavFisBasim("1", 3, 2025);
    TavFisBasim("2", 3, 2025);
    EXPECT_EQ(printer.printed, QStringList{"31 2 2025/3"});
}

} // namespace
} // namespace tavelmor
