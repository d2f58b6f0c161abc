/*
 * Feeds two tables of texts to IsRaw and expects true for words of a database, a library or the
 * language runtime, and false for messages in the program's own wording. The texts are decoded
 * from UTF-8 first, so Turkish letters reach the check intact.
 */
#include "support/message_log.h"

#include <QString>

#include <gtest/gtest.h>

namespace tavelmor {

TEST(MessageLog, TellsADatabasesOrALibrarysWordsFromTheProgramsOwn)
{
    // Being Turkish does not make a text the program's own: the last two entries are expected to
    // count as raw as well.
    const char* const raw[] = {
        "ERROR:  duplicate key value violates unique constraint \"tblmuplan_pkey\"",
        "FATAL: terminating connection due to administrator command",
        "SQLSTATE 22003",
        "PGRES_FATAL_ERROR",
        "invalid input syntax for type numeric: \"kırk\"",
        "value too long for type character varying(15)",
        "column \"hes_kod\" does not exist",
        "std::bad_alloc",
        "Unable to open the file",
        "QSqlError",
        "Kayıt null",
        "Beklenmeyen bir hata oluştu.",
    };
    for (const char* text : raw)
        EXPECT_TRUE(IsRaw(QString::fromUtf8(text))) << text;
    // Texts of the catalogue, a percentage among them, and what a user typed.
    const char* const own[] = {
        "Hesap kodu boş olamaz.",
        "İhraç kaydıyla teslimler tablosunda tüm satırlardaki oran %18 ise yüklenilen KDV 0 olmalı.",
        "'; DROP TABLE TBLMUPLAN; -- hesabı bulunamadı.",
        "Satır 3: tutar sayı olmalı.",
    };
    for (const char* text : own)
        EXPECT_FALSE(IsRaw(QString::fromUtf8(text))) << text;
}

} // namespace tavelmor
