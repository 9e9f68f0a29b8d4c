#include "shell/opener_plugin.hpp"

#include "acl/opener_scope.hpp"

namespace quorvel::shell::opener {

Result<Json> open_url(Shell& shell, const acl::AccessControlTables& tables,
                      std::span<const acl::CommandGrant> grants, const Json& args) {
    auto url = string_member(args, "url");
    if (!url)
        return Error("invalid args `url` for command `open_url`: expected a URL");
    TRY(acl::check_opener_url(tables, grants, *url));
    // Opening with a program the page names would let the page choose what runs.
    auto with = args.find("with");
    if (with != args.end() && !with->is_null())
        return Error("Not allowed to open url " + *url);
    TRY(shell.open_url(*url));
    return Json(nullptr);
}

}  // namespace quorvel::shell::opener
