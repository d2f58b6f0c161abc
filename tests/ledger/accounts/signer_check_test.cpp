/*
 * Runs SignerFaultOf over a table of cases, handing it the form's values through a callback that
 * looks up a column by name. Columns beginning with M are the taxpayer's and those with H the
 * signer's; HSVTIPI is K when he signs in person and T for a representative. The first must match
 * the taxpayer, the second must not share his numbers.
 */
#include "ledger/accounts/signer_check.h"

#include <gtest/gtest.h>

#include <QMap>

namespace tavelmor {
namespace {

// `fault` is empty where the signer is accepted. Otherwise its column is named without the M or H,
// and asTaxpayer is true where the value should have been the taxpayer's, false where it should
// have differed.
struct SignerCase {
    const char* name;
    QMap<QString, QString> columns;
    std::optional<SignerFault> fault;
};

// Must stay defined above kInPerson, which copies it while the program's globals are initialized
// in order of definition.
const QMap<QString, QString> kTaxpayer{
    {"MVERGINUMARASI", "9876543210"}, {"MSOYADI", "Çağ Ticaret"}, {"MADI", "Şükrü"}, {"MTCKIMLIKNO", ""}};

// Takes `columns` by value, so the shared constants stay unchanged; a value in `more` replaces the
// one under the same key.
QMap<QString, QString> With(QMap<QString, QString> columns, const QMap<QString, QString>& more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        columns[it.key()] = it.value();
    return columns;
}

/// The taxpayer signing in person, with his own numbers and name as the signer's.
const QMap<QString, QString> kInPerson = With(kTaxpayer, {{"HSVTIPI", "K"},
                                                          {"HVERGINUMARASI", "9876543210"},
                                                          {"HSOYADI", "Çağ Ticaret"},
                                                          {"HADI", "Şükrü"},
                                                          {"HTCKIMLIKNO", ""}});

TEST(SignerCheck, TaxpayerInPersonOrRepresentative)
{
    const SignerCase cases[] = {
        {"in person, all the same", kInPerson, std::nullopt},
        {"in person, another name", With(kInPerson, {{"HADI", "Ali"}}), SignerFault{"ADI", true}},
        {"in person, another tax number first",
         With(kTaxpayer, {{"HSVTIPI", "K"}, {"HVERGINUMARASI", "1"}, {"HADI", "Ali"}}),
         SignerFault{"VERGINUMARASI", true}},
        {"representative, numbers of his own and no identity numbers",
         With(kTaxpayer, {{"HSVTIPI", "T"}, {"HVERGINUMARASI", "5555555555"}, {"HTCKIMLIKNO", ""}}), std::nullopt},
        {"representative, the taxpayer's tax number",
         With(kTaxpayer, {{"HSVTIPI", "T"}, {"HVERGINUMARASI", "9876543210"}}), SignerFault{"VERGINUMARASI", false}},
        {"representative, the taxpayer's identity number",
         With(kTaxpayer, {{"MTCKIMLIKNO", "11111111110"},
                          {"HSVTIPI", "T"},
                          {"HVERGINUMARASI", "5555555555"},
                          {"HTCKIMLIKNO", "11111111110"}}),
         SignerFault{"TCKIMLIKNO", false}},
        {"no type chosen, nothing typed", {}, std::nullopt},
    };
    for (const SignerCase& test : cases) {
        const std::optional<SignerFault> fault =
            SignerFaultOf([&](const QString& column) { return test.columns.value(column); });
        // An assertion that ends the test, because the lines below read test.fault, which must
        // hold a value whenever `fault` does.
        ASSERT_EQ(fault.has_value(), test.fault.has_value()) << test.name;
        if (fault) {
            EXPECT_EQ(fault->column, test.fault->column) << test.name;
            EXPECT_EQ(fault->asTaxpayer, test.fault->asTaxpayer) << test.name;
        }
    }
}

} // namespace
} // namespace tavelmor
