// The front end compiled into this executable (generated at build time from the dist folder).
#pragma once

#include "config/embedded_assets.hpp"

quorvel::config::EmbeddedAssetTable embedded_asset_table();
