/*
 * Turns the page's dialog commands into DialogPort requests and passes the answers back through
 * the caller's DialogDone. open, save and confirm wrap that callback in one that checks the
 * answer's shape first, so errors arrive the same way as results. open also rewrites picks that
 * stand for a Scrivener project, save admits the chosen path to the shared scope, and ask is
 * confirm under another name.
 */
#include "shell/dialog_plugin.hpp"

#include <filesystem>
#include <memory>

namespace quorvel::shell::dialog {
namespace {

Json options_of(const Json& args) {
    auto options = args.is_object() ? args.find("options") : args.end();
    // Missing or non-object options become an empty object, so the port is handed an object in
    // every case.
    if (!args.is_object() || options == args.end() || !options->is_object())
        return Json::object();
    return *options;
}

// Keeps the dialog's answer when it is a path, a list of paths or null.
Result<Json> checked_paths(Result<Json> answer) {
    if (answer.is_error())
        return answer;
    const Json& value = answer.value();
    if (value.is_null() || value.is_string())
        return answer;
    if (value.is_array()) {
        for (const Json& item : value)
            if (!item.is_string())
                return Error("dialog answered with something that is not a path");
        return answer;
    }
    return Error("dialog answered with something that is not a path");
}

}  // namespace

std::string scrivener_project_for(const std::string& picked) {
    std::filesystem::path path(picked);
    if (path.extension() != ".scrivx")
        return picked;
    std::filesystem::path folder = path.parent_path();
    // "/w/Novel.scriv/Novel.scrivx" gives "/w/Novel.scriv", while a folder called just ".scriv"
    // has no name before the suffix and leaves the pick as it was. The comparison is
    // case-sensitive.
    if (folder.filename().string().ends_with(".scriv") && folder.filename() != ".scriv")
        return folder.string();
    return picked;
}

void open(DialogPort& port, const Json& args, DialogDone done) {
    port.open(options_of(args), [done = std::move(done)](Result<Json> answer) {
        Result<Json> checked = checked_paths(std::move(answer));
        if (checked.is_error())
            return done(std::move(checked));
        Json value = checked.release_value();
        if (value.is_string())
            value = scrivener_project_for(value.get<std::string>());
        else if (value.is_array())
            for (Json& item : value)
                item = scrivener_project_for(item.get<std::string>());
        done(std::move(value));
    });
}

void save(DialogPort& port, acl::FsScope& fs_scope, const Json& args, DialogDone done) {
    // The callback holds fs_scope by reference and runs when the host answers, so the scope must
    // outlive the open dialog.
    port.save(options_of(args), [&fs_scope, done = std::move(done)](Result<Json> answer) {
        Result<Json> checked = checked_paths(std::move(answer));
        // checked_paths lets a list through for open; a save has one target, so a list is an error
        // here and admits nothing.
        if (!checked.is_error() && checked.value().is_array())
            checked = Error("dialog answered with something that is not a path");
        if (!checked.is_error() && checked.value().is_string()) {
            // A relative answer cannot become writable; a write to it is then refused.
            auto allowed = fs_scope.allow_saved_file(checked.value().get<std::string>());
            (void)allowed;
        }
        done(std::move(checked));
    });
}

void message(DialogPort& port, const Json& args, DialogDone done) {
    port.message(args.is_object() ? args : Json::object(), std::move(done));
}

void confirm(DialogPort& port, const Json& args, DialogDone done) {
    port.confirm(args.is_object() ? args : Json::object(),
                 [done = std::move(done)](Result<Json> answer) {
                     // null is an error too: a cancelled confirm has to arrive as false.
                     if (!answer.is_error() && !answer.value().is_boolean())
                         answer = Error("dialog answered with something that is not a choice");
                     done(std::move(answer));
                 });
}

void ask(DialogPort& port, const Json& args, DialogDone done) {
    confirm(port, args, std::move(done));
}

}  // namespace quorvel::shell::dialog
