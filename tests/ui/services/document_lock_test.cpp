/*
 * Checks who may still change or delete a document under each state of its lock, with the locks
 * kept in the database. `Lock` writes a lock as the user logged in, and `Free` then logs in as
 * several users in turn and asks `RightsRefusal` about the same document. Further tests set the
 * lock through its window, through the default parameter, and look the document up in its table.
 * The module, program and key have to agree in all of these, or the lock is not the one that is
 * asked about.
 */
#include "ui/locks/document_lock.h"

#include "core/db/db_errors.h"
#include "core/lib/rights.h"
#include "platform/table/table_view.h"
#include "services_fixture.h"
#include "ui/forms/form_extensions.h"

#include <stdexcept>

namespace tavelmor {
namespace {

// Year, month and number joined by the separator, the same values that `TDocumentForm` gives as
// its key.
const QString key = "2025#$$#3#$$#7";

class Locks : public WindowServices {
protected:
    void SetUp() override
    {
        // Has to run first: the users and rights below need the company it prepares.
        CompanyTest::SetUp();
        Books().Grant(AddUser("AYSE"), 4, rightAll);
        Books().Grant(AddUser("CAN"), 4, rightAll);
        AddUser("MISAFIR");
        LoginAs("AYSE");
    }

    /// Those who may change the document, or delete it.
    QString Free(Access access = Access::Change)
    {
        QStringList names;
        // AYSE comes last so that she is logged in again after the loop, and the next `Lock` is
        // hers. `prepend` turns the order round, hence `AYSE CAN ADMIN`.
        for (const QString name : {"ADMIN", "CAN", "AYSE"}) {
            LoginAs(name).SetModulNo(12);
            Session().SetProgramNo(4);
            if (RightsRefusal(12, 4, access, {}, false, key).isEmpty())
                names.prepend(name);
        }
        return names.join(u' ');
    }

    static void Lock(TBelgeKilitDurumu state, const QStringList& users = {}, TBelgeKilitlenecekIslem what = bkiTumu)
    {
        TBelgeKilitlemeAyarlarEngine lock(key, true, 4, 12);
        lock.KilitDurumu = state;
        lock.KilitlenecekIslem = what;
        lock.PrepareKullaniciSecimList(users);
        lock.LockOrUnLockData();
    }
};

TEST_F(Locks, EachStateLeavesItsUsersFree)
{
    // AYSE is not on the list but stays free, as the one who set the lock.
    Lock(bkdSeciliKullanicilaraAcik, {"CAN", "MISAFIR"});
    EXPECT_EQ(Free(), "AYSE CAN");
    // The list has no effect in this state: CAN is on it and is still locked out.
    Lock(bkdSadeceBanaAcik, {"CAN"});
    EXPECT_EQ(Free(), "AYSE");
    // The lock covers deletion alone. It holds for AYSE too, while changing stays open to all
    // three.
    Lock(bkdTumKullanicilardaKilitli, {}, bkiSilme);
    EXPECT_EQ(Free(Access::Delete), "");
    EXPECT_EQ(Free(), "AYSE CAN ADMIN");
    Lock(bkdKilitliDegil);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLLOCKEDDATAMAS"), "0");
}

TEST_F(Locks, AFailedSaveLeavesNoHalfLock)
{
    // Makes the database refuse the user rows of a lock, so the save fails and its main row has to
    // go as well.
    Sql("ALTER TABLE TBLLOCKEDDATAYETKILILER ADD CHECK (YETKILI_KULLANICI_NO < 0)");
    EXPECT_THROW(Lock(bkdSadeceBanaAcik), EKovDataBaseError);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLLOCKEDDATAMAS"), "0");
}

TEST_F(Locks, TheWindowLocksForTheTickedUsersAndMarksTheCaption)
{
    {
        TDocumentForm document;
        InDialog([](TBasisKovForm& dialog) {
            auto& grid = *dialog.Find<TableView>("cxgrdBelgeKilitlemeAyarlari");
            ASSERT_EQ(grid.RecordCount(), 3);
            EXPECT_FALSE(grid.Enabled());
            EXPECT_EQ(grid.StyleAt("KULLANICI_NO", 0).background, QColor(0xC0, 0xC0, 0xC0));
            EnterValue(*dialog.FindComponent("rgKilitDurumu"), "#2");
            EXPECT_FALSE(grid.StyleAt("KULLANICI_NO", 0).background.isValid());
            // The user's own row: the click does not take the tick away. The next click, on row 2,
            // adds CAN.
            grid.ClickCell("SECIM", 1);
            EXPECT_TRUE(grid.FieldValue("SECIM", 1).AsBool()) << "the user's own tick";
            grid.ClickCell("SECIM", 2);
            Click(dialog, "btnOk");
        });
        FormCommandHandler::Run(FormCommand::RecordLock, document);
        EXPECT_EQ(document.GetCaption(), "Fiş " + Message(-6199).Text());
    }
    EXPECT_EQ(Free(), "AYSE CAN");
    EXPECT_FALSE(TBelgeKilitlemeAyarlarEngine(key, true, 4, 12).Edited());
}

TEST_F(Locks, TheDefaultLockFollowsItsParameter)
{
    const struct {
        const char* value;
        const char* free;
    } cases[] = {{nullptr, "AYSE CAN ADMIN"}, {"43_4,12_41", "AYSE CAN ADMIN"}, {"43_4,12_4", "AYSE"}, {"", "AYSE"}};
    for (const auto& [value, free] : cases) {
        Sql("DELETE FROM TBLLOCKEDDATAMAS; DELETE FROM PRGOZELPRM");
        if (value)
            Sql(QString("INSERT INTO PRGOZELPRM (SIRKET_KODU, GRUPKOD, ANAHTAR, DEGER) "
                        "VALUES ('DENEME', 'GENEL', 'BELGE_KILIT_VARSAYILAN_KILITKOY', '%1')")
                    .arg(value));
        LoginAs("AYSE");
        VarsayilanBelgeKilitKoy(key, 12, 4);
        EXPECT_EQ(Free(), free) << (value ? value : "off");
    }
}

TEST_F(Locks, FindsItsDocumentThroughTheMapping)
{
    Sql("INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU) VALUES (2025, 3, '7', 'M', 0)");
    const auto found = [](const QString& document, const QString& type) {
        return TBelgeKilitlemeAyarlarEngine(document, false, 4, 12).KontrolBelge("FISTIP = :tip", {{"tip", type}});
    };
    EXPECT_TRUE(found(key, "M"));
    EXPECT_FALSE(found(key, "T"));
    // Taken as a value, this key matches no record; put into the statement as text, its condition
    // would match the row.
    EXPECT_FALSE(found("2025#$$#3#$$#7' OR '1'='1", "M"));
    EXPECT_FALSE(found("", "M"));
    for (const QString& condition : {"", "  "})
        EXPECT_THROW(TBelgeKilitlemeAyarlarEngine(key, false, 4, 12).KontrolBelge(condition), std::invalid_argument);
}

} // namespace
} // namespace tavelmor
