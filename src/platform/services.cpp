/*
 * Keeps a process-wide list of living registrations and finds a service by its interface type.
 * Constructors insert at the front and destructors erase, so `Find` meets the newest supplier
 * first and returns to an older one when that goes.
 */
#include "platform/services.h"

#include <mutex>
#include <vector>

namespace tavelmor::detail {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<const ServiceRegistration*> suppliers;
};

Registry& TheRegistry()
{
    // Made on first use, because `Provide` objects at namespace scope in other files may register
    // before this file's globals would exist.
    static Registry registry;
    return registry;
}

} // namespace

ServiceRegistration::ServiceRegistration(const std::type_info& interface, std::function<void*()> instance)
    : interface_(interface), instance_(std::move(instance))
{
    const std::lock_guard lock(TheRegistry().mutex);
    TheRegistry().suppliers.insert(TheRegistry().suppliers.begin(), this);
}

ServiceRegistration::~ServiceRegistration()
{
    const std::lock_guard lock(TheRegistry().mutex);
    std::erase(TheRegistry().suppliers, this);
}

void* ServiceRegistration::Find(const std::type_info& interface)
{
    std::unique_lock lock(TheRegistry().mutex);
    for (const ServiceRegistration* supplier : TheRegistry().suppliers) {
        if (supplier->interface_ == interface) {
            // A supplier may ask for other services while it is being made.
            const auto instance = supplier->instance_;
            lock.unlock();
            return instance();
        }
    }
    return nullptr;
}

} // namespace tavelmor::detail
