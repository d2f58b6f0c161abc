#pragma once

#include "platform/errors.h"

#include <functional>
#include <typeinfo>
#include <utility>

namespace tavelmor {

// How a lower layer calls what a higher one, or the rest of the suite, supplies. The caller owns the interface:
//
//     struct VoucherPrinter {
//         static constexpr const char* kServiceName = "Fiş basımı"; // what the user is told is missing
//         virtual ~VoucherPrinter() = default;
//         virtual void Print(const VoucherKey& key) = 0;
//     };
//     RequireService<VoucherPrinter>().Print(key);
//
// and the supplier's file says, at namespace scope: `const Provide<VoucherPrinter, PdfVoucherPrinter> provide;`

namespace detail {

/// Holds one supplier in the registry while it lives. The newest supplier of an interface is the one found.
class ServiceRegistration {
public:
    ServiceRegistration(const std::type_info& interface, std::function<void*()> instance);
    ~ServiceRegistration();
    ServiceRegistration(const ServiceRegistration&) = delete;
    ServiceRegistration& operator=(const ServiceRegistration&) = delete;

    static void* Find(const std::type_info& interface);

private:
    const std::type_info& interface_;
    std::function<void*()> instance_;
};

} // namespace detail

/// Supplies `Interface` by one `Implementation`, made on first use.
template <class Interface, class Implementation>
class Provide : detail::ServiceRegistration {
public:
    Provide()
        : ServiceRegistration(typeid(Interface), []() -> void* {
              static Implementation instance;
              return static_cast<Interface*>(&instance);
          })
    {
    }
};

/// Supplies `Interface` by an object of the caller's while this lives, in front of any other supplier.
template <class Interface>
class ScopedService : detail::ServiceRegistration {
public:
    explicit ScopedService(Interface& service)
        : ServiceRegistration(typeid(Interface), [&service]() -> void* { return &service; })
    {
    }
};

/// Null when nobody supplies it.
template <class Interface>
Interface* FindService()
{
    return static_cast<Interface*>(detail::ServiceRegistration::Find(typeid(Interface)));
}

/// Raises `EUnavailable`, with the interface's `kServiceName`, when nobody supplies it.
template <class Interface>
Interface& RequireService()
{
    if (auto* service = FindService<Interface>())
        return *service;
    RaiseUnavailable(Interface::kServiceName);
}

} // namespace tavelmor
