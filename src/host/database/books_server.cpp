/*
 * Settles on one database server while the object is built. A host in the settings selects that
 * server; an empty one starts the private cluster and replaces the address read before. Both paths
 * make sure the database exists before the connection that upgrades its schema is opened.
 */
#include "host/database/books_server.h"

#include "host/database/private_cluster.h"
#include "host/database/schema.h"
#include "platform/settings.h"

namespace tavelmor {
namespace {

constexpr auto defaultName = "tavelmor";
constexpr int defaultPort = 5432;

ConnectionSettings SharedServer()
{
    const Settings settings = Settings::User();
    bool valid = false;
    // toUShort accepts 0 to 65535, so 5432 passes while 70000 or text raises the error. This
    // applies even when the address is empty.
    const int port = settings.Read("Sunucu/Port", defaultPort).AsString().toUShort(&valid);
    if (!valid)
        throw HostError(QString("%1 dosyasında [Sunucu] bölümündeki Port bir sayı olmalıdır (örneğin %2).")
                            .arg(settings.Path())
                            .arg(defaultPort));
    return {.host = settings.Read("Sunucu/Adres").AsString(),
            .port = port,
            .database = settings.Read("Sunucu/Veritabani", defaultName).AsString(),
            .user = settings.Read("Sunucu/Kullanici", defaultName).AsString(),
            .password = Settings::Secrets().Read("Sunucu/Sifre").AsString(),
            .sslMode = settings.Read("Sunucu/SSLMode").AsString(),
            .sslRootCert = settings.Read("Sunucu/SSLRootCert").AsString()};
}

} // namespace

BooksServer::BooksServer() : address_(SharedServer())
{
    if (address_.host.isEmpty()) {
        cluster_ = std::make_unique<PrivateCluster>(HomePath("veritabani"));
        address_ = cluster_->Address(defaultName);
        cluster_->PrepareDatabase(defaultName);
    } else {
        EnsureDatabase(address_);
    }
    AdminConnection connection(address_);
    Schema().Upgrade(connection);
}

// Defined here because unique_ptr needs the complete PrivateCluster to delete it.
BooksServer::~BooksServer() = default;

void BooksServer::Revive() const
{
    if (cluster_)
        cluster_->Revive();
}

} // namespace tavelmor
