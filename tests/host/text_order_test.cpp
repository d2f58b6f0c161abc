#include "host/database/private_cluster.h"
#include "support/printers.h"
#include "support/test_database.h"

#include <gmock/gmock.h>

#include <unistd.h>
#include <utility>

namespace tavelmor {
namespace {

using testing::HasSubstr;
using testing::Not;

// The books' database compares texts as C.UTF-8 does, and the columns of keys compare their bytes (COLLATE "C"). A
// database made with LC_COLLATE "C" and LC_CTYPE "C.UTF-8" would compare every text by its bytes: these tests show
// that it answers every statement as the books' database does, in the same order, with the same letters and cases.
class TextOrder : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        AdminConnection server(TestCluster().ServerAddress());
        const QString prefix = QString("test_%1_").arg(::getpid());
        for (const auto& [name, locale] :
             {std::pair{"bytes", "LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'"}, std::pair{"books", "LOCALE 'C.UTF-8'"}}) {
            server.Execute("DROP DATABASE IF EXISTS " + prefix + name);
            server.Execute("CREATE DATABASE " + prefix + name + " TEMPLATE template0 ENCODING 'UTF8' " + locale);
        }
        bytes = new AdminConnection(TestCluster().ServerAddress(prefix + "bytes"));
        books = new AdminConnection(TestCluster().ServerAddress(prefix + "books"));
        for (AdminConnection* database : {bytes, books})
            database->Execute(texts);
    }

    static void TearDownTestSuite()
    {
        delete bytes;
        delete books;
        AdminConnection server(TestCluster().ServerAddress());
        for (const QString name : {"bytes", "books"})
            server.Execute(QString("DROP DATABASE test_%1_%2 WITH (FORCE)").arg(::getpid()).arg(name));
    }

    /// Every character but the surrogates up to U+3000 and a sample above it, alone, after "a", before "a" and "Z"; all
    /// strings of up to three of letters and marks that keys are made of; and keys of vouchers and accounts.
    static constexpr auto texts = R"(
        CREATE TABLE texts (k text NOT NULL);
        INSERT INTO texts
        SELECT chr(c) || tail FROM generate_series(1, 12288) c, unnest(ARRAY['', 'a', 'Z']) tail
        UNION ALL SELECT 'a' || chr(c) FROM generate_series(1, 12288) c
        UNION ALL SELECT chr(c) FROM generate_series(12289, 55295, 7) c
        UNION ALL SELECT chr(c) FROM generate_series(57344, 1114111, 101) c
        UNION ALL SELECT chr(c) FROM unnest(ARRAY[65533, 65534, 65535, 65536, 1114111]) c;
        WITH letters(l) AS (
            SELECT unnest(ARRAY['', 'a', 'A', 'i', 'I', 'ı', 'İ', 'ş', 'Ş', 'ğ', 'Ğ', 'ü', 'Ü', 'ö', 'Ö', 'ç', 'Ç',
                                'z', 'Z', '0', '9', ' ', '-', '.', '_', '/', 'é', 'e' || chr(769), '€', chr(128512)]))
        INSERT INTO texts SELECT x.l || y.l || z.l FROM letters x, letters y, letters z;
        INSERT INTO texts
        SELECT prefix || n FROM unnest(ARRAY['ST', 'st', 'SŞ', 'A-', 'a-', '120.', '120.01.', 'İŞ']) prefix,
                                generate_series(0, 1200) n;
        ANALYZE texts)";

    /// The first place where the database's order of the texts differs from the order of their bytes, or "".
    static QString FirstDifferenceFromByteOrder(AdminConnection& database)
    {
        return database.Value(R"(
            WITH own AS (SELECT k, row_number() OVER (ORDER BY k) n FROM texts),
                 bytes AS (SELECT k, row_number() OVER (ORDER BY convert_to(k, 'UTF8')) n FROM texts)
            SELECT string_agg(format('%s: %s, by bytes %s', n, convert_to(own, 'UTF8'), convert_to(byte, 'UTF8')),
                              '; ' ORDER BY n)
            FROM (SELECT n, own.k own, bytes.k byte FROM own JOIN bytes USING (n)
                  WHERE own.k <> bytes.k ORDER BY n LIMIT 3) first)");
    }

    static QString Answer(AdminConnection& database, const QString& sql) { return RowsOf(database.Execute(sql)); }

    static QString RowsOf(const TextRows& rows)
    {
        QStringList lines;
        for (const QStringList& row : rows)
            lines << row.join('|');
        return lines.join('\n');
    }

    static inline AdminConnection* bytes = nullptr;
    static inline AdminConnection* books = nullptr;
};

TEST_F(TextOrder, BothSortEveryTextInTheOrderOfItsBytes)
{
    EXPECT_GT(bytes->Value("SELECT count(*) FROM texts").toInt(), 100'000);
    // Sorted in memory, sorted on disk (with the abbreviated keys that only the byte order has) and read from an index.
    for (const QString& memory : {"256MB", "64kB"}) {
        for (AdminConnection* database : {bytes, books}) {
            database->Execute("SET work_mem = '" + memory + "'");
            EXPECT_EQ(FirstDifferenceFromByteOrder(*database), "") << memory.toStdString();
        }
    }
    for (AdminConnection* database : {bytes, books}) {
        database->Execute("CREATE INDEX IF NOT EXISTS texts_k ON texts (k)");
        EXPECT_EQ(Answer(*database, R"(SET enable_seqscan = off; SET enable_sort = off;
                                       SELECT count(*) FROM (SELECT k, lag(k) OVER (ORDER BY k) before FROM texts) t
                                       WHERE convert_to(before, 'UTF8') > convert_to(k, 'UTF8'))"),
                  "0");
        database->Execute("RESET enable_seqscan; RESET enable_sort; RESET work_mem");
    }
}

TEST_F(TextOrder, BothAnswerComparisonsAndCaseAlike)
{
    const QStringList statements{
        // Least and greatest by the first character, and comparisons across a range of keys.
        R"(SELECT md5(string_agg(concat_ws('|', g, lo, hi, n), ',' ORDER BY g COLLATE "C"))
           FROM (SELECT left(k, 1) g, min(k) lo, max(k) hi, count(*) n FROM texts GROUP BY 1) t)",
        R"(SELECT count(*) FILTER (WHERE k < 'İ'), count(*) FILTER (WHERE k BETWEEN 'Ç' AND 'Şz'),
                  count(*) FILTER (WHERE k > 'st1'), count(*) FILTER (WHERE k = 'e' || chr(769)),
                  count(*) FILTER (WHERE k LIKE 'SŞ1%'), count(*) FILTER (WHERE k LIKE '%ı_'),
                  greatest('ı', 'i', 'İ', 'I'), least('ş', 'Ş', 's', 'z') FROM texts)",
        // Case of every character, and what the searches that ignore it find.
        R"(SELECT md5(string_agg(concat_ws('|', upper(k), lower(k), initcap(k)), ',' ORDER BY convert_to(k, 'UTF8')))
           FROM texts)",
        R"(SELECT count(*) FILTER (WHERE k ILIKE 'i%'), count(*) FILTER (WHERE k ILIKE '%Ş_'),
                  count(*) FILTER (WHERE k ~* '^ğü'), count(*) FILTER (WHERE k ~ '^[[:upper:]]'),
                  count(*) FILTER (WHERE k ~ '^[[:alpha:]]+$'), count(*) FILTER (WHERE k ~ '^\w\W'),
                  count(*) FILTER (WHERE k SIMILAR TO '[a-zı]%') FROM texts)",
        // The Turkish letters themselves, readable where they differ.
        R"(SELECT l, upper(l), lower(l), initcap(l || 'STANBUL'), l ILIKE 'i', l ILIKE 'ş', l ~* 'Ğ', l ~ '[[:lower:]]'
           FROM unnest(ARRAY['i', 'I', 'ı', 'İ', 'ş', 'Ş', 'ğ', 'Ğ', 'ü', 'Ü', 'ö', 'Ö', 'ç', 'Ç', 'ŞİŞLİ', 'ışık'])
                WITH ORDINALITY AS t(l, n) ORDER BY n)",
    };
    for (const QString& statement : statements)
        EXPECT_EQ(Answer(*bytes, statement), Answer(*books, statement)) << statement.toStdString();
}

TEST_F(TextOrder, OnlyTheByteOrderFindsKeysThatStartWithTextsByAPlainIndex)
{
    const QString search = "SELECT k FROM texts WHERE k LIKE 'ST11%' ORDER BY k";
    for (AdminConnection* database : {bytes, books})
        database->Execute("CREATE INDEX IF NOT EXISTS texts_k ON texts (k)");
    EXPECT_EQ(Answer(*bytes, search), Answer(*books, search));
    EXPECT_THAT(Answer(*bytes, search).toStdString(), HasSubstr("ST1199"));

    const QString plan = "SET enable_seqscan = off; EXPLAIN (COSTS OFF) " + search;
    EXPECT_THAT(Answer(*bytes, plan).toStdString(),
                HasSubstr("Index Cond: ((k >= 'ST11'::text) AND (k < 'ST12'::text))"));
    EXPECT_THAT(Answer(*books, plan).toStdString(), Not(HasSubstr("Index Cond")));
}

} // namespace
} // namespace tavelmor
