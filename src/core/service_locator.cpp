#include "core/service_locator.h"

#include "core/home_page_logic.h"
#include "core/global_data.h"

namespace quillory {

ServiceRegistry &ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

void ServiceRegistry::reset()
{
    // HomePageManager holds a reference to the GlobalDataManager, so it goes first, whatever
    // order the map keeps.
    m_entries.erase(std::type_index(typeid(HomePageManager)));
    m_entries.clear();
}

void setupServiceRegistry()
{
    auto &registry = ServiceRegistry::instance();
    registry.registerLazySingleton<HomePageManager>([] { return std::make_shared<HomePageManager>(); });
    registry.registerLazySingleton<GlobalDataManager>([] { return std::make_shared<GlobalDataManager>(); });
}

} // namespace quillory
