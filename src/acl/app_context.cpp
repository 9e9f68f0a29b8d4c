/*
 * Gathers the built-in configuration, icon, package details and access tables into one record, and
 * moves the caller's asset table to the heap beside them.
 */
#include "acl/app_context.hpp"

#include "acl/grants.hpp"

namespace quorvel::acl {

AppContext generate_app_context(config::EmbeddedAssetTable assets) {
    AppContext context;
    context.config = config::application_config();
    context.assets = std::make_unique<config::EmbeddedAssetTable>(std::move(assets));
    context.default_window_icon = config::default_window_icon();
    context.package_info = config::package_info();
    context.access_control = built_in_tables();
    return context;
}

}  // namespace quorvel::acl
