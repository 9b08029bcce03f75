#pragma once

#include <functional>
#include <stdexcept>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace quillory {

// Process-wide registry of lazy singletons: one instance per type, made at its first lookup.
class ServiceRegistry
{
public:
    static ServiceRegistry &instance();

    template<typename T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> factory)
    {
        m_entries[std::type_index(typeid(T))] = Entry{[f = std::move(factory)] {
            return std::static_pointer_cast<void>(f());
        }, nullptr};
    }

    template<typename T>
    T &get()
    {
        auto it = m_entries.find(std::type_index(typeid(T)));
        if (it == m_entries.end())
            throw std::logic_error("service not registered");
        if (!it->second.instance)
            it->second.instance = it->second.factory();
        return *static_cast<T *>(it->second.instance.get());
    }

    // For tests only: drops every instance and registration.
    void reset();

private:
    struct Entry
    {
        std::function<std::shared_ptr<void>()> factory;
        std::shared_ptr<void> instance;
    };
    std::unordered_map<std::type_index, Entry> m_entries;
};

// Registers HomePageManager and GlobalDataManager. Call once before any lookup.
void setupServiceRegistry();

template<typename T>
T &getService()
{
    return ServiceRegistry::instance().get<T>();
}

} // namespace quillory
