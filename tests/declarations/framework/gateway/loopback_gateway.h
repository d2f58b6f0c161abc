#pragma once

#include "declarations/framework/declaration_factory.h"
#include "support/company_fixture.h"
#include "support/loopback_server.h"
#include "ui/controls/edit.h"
#include "ui/forms/program_context.h"

namespace tavelmor {

/// The e-declaration gateway and its identity service on one server of this machine, named in the installation's
/// settings as the program finds them: production under /gib and /kimlik, the test ones under /gibtest and
/// /kimliktest. The identity service gives the token "erisim" to anyone; the gateway answers what a test prepares.
class LoopbackGateway {
public:
    static constexpr const char* kTokenPath = "/kimlik/legacy/sts/api/oauth/token";
    static constexpr const char* kClientSecret = "c5e0a7d1-9b2f-4e6a-8c3d-0f1e2d3c4b5a";

    LoopbackGateway();

    /// A gateway path's answer.
    void Answer(const QString& path, LoopbackServer::Reply reply);
    /// The requests to the gateway, or to the identity service, in order.
    QList<LoopbackServer::Request> GatewayRequests() const;
    QList<LoopbackServer::Request> TokenRequests() const;

    LoopbackServer server;
};

/// A company whose taxpayer row holds the e-service account and the authority's token, enciphered as its window
/// stores them, and one saved first VAT return, 000000000000001.
class GatewayTest : public CompanyTest {
protected:
    static constexpr const char* kBeyannameNo = "000000000000001";

    void SetUp() override;
    /// Empty texts are stored as they are.
    void StoreCredentials(const QString& userName, const QString& password, const QString& gibToken);
    /// BEYANNAMEID and GIB_DURUM of the declaration, "id|durum".
    QString StoredFiling();

    /// The register's declaration as a return of one month of 2025 given to a tax office, shown in its window.
    template <class Form>
    std::unique_ptr<Form> OpenMonth(TBeyannameTipi tipi, const char* surum, int month, const char* office)
    {
        Sql(QString("UPDATE BEYANNAME SET BEYANNAMETIPI = %1, SURUM = '%2', BAS_YIL = 2025, BIT_YIL = 2025, "
                    "BAS_AY = %3, BIT_AY = %3, VERGIDAIRENO = '%4' WHERE BEYANNAMENO = '%5'")
                .arg(static_cast<int>(tipi))
                .arg(surum)
                .arg(month)
                .arg(office, kBeyannameNo));
        auto window = std::make_unique<Form>(ProgramContext{}, TBeyannameBaseData::Read(kBeyannameNo),
                                             DeclarationVersion::Find(tipi, surum)->Descriptor());
        window->Show();
        return window;
    }

    /// Types a text into an edit of the window.
    template <class Form>
    static void Type(Form& window, const QString& control, const QString& text)
    {
        window.template Find<TKovEdit>(control)->SetText(text);
    }
    /// The taxpayer ÖRNEK TİCARET, of tax number 1234567890, files the return itself, drawn up by AHMET YILMAZ,
    /// 12345678901.
    template <class Form>
    static void TypeTaxpayer(Form& window)
    {
        Type(window, "txtVergiKimlikNo", "1234567890");
        Type(window, "txtDuzenlemeVergiKNo", "1234567890");
        Type(window, "txtDuzenlemeSoyadi", "ÖRNEK TİCARET");
        Type(window, "txtBynDuzTCKimlikNo", "12345678901");
        Type(window, "txtBynDuzSoyadi", "YILMAZ");
        Type(window, "txtBynDuzAdi", "AHMET");
    }

    LoopbackGateway gateway;
};

} // namespace tavelmor
