/*
 * Works in three steps: read the language and the pending names under the lock, ask the service
 * without it, then take the lock again to store the verdicts. The list read in the first step
 * drives the last one.
 */
#include "commands/verify_pending_characters.hpp"

#include "cloud/name_verification.hpp"
#include "commands/cloud_client.hpp"
#include "commands/require_user_sub.hpp"
#include "db/pending_characters.hpp"

namespace quorvel::commands {

Result<uint32_t> verify_pending_characters(Context& context, const std::string& manuscript_id,
                                           const std::optional<std::string>& access_token) {
    std::string user_sub = TRY(require_user_sub(context.auth));

    cloud::VerifyNamesRequest request;
    std::vector<db::PendingCharacter> pending;
    {
        auto db = TRY(context.db.lock());
        // The one query here that is given the user; the list below goes by manuscript id alone,
        // so it must come after this one has found something.
        auto language = TRY(db::find_manuscript_language(*db, manuscript_id, user_sub));
        if (!language)
            return Error("manuscript language not detected");
        request.language = std::move(*language);
        pending = TRY(db::list_pending_characters(*db, manuscript_id));
    }
    if (pending.empty())
        return 0u;
    for (const auto& character : pending)
        request.candidates.push_back(
            cloud::build_name_candidate(character.canonical_name, character.context_snippets));

    cloud::NameVerdicts verdicts =
        TRY(cloud::verify_names(cloud_client(context, access_token), request));

    auto db = TRY(context.db.lock());
    uint32_t confirmed = 0;
    // With verdicts of true for A, false for B and none for C, A is confirmed, B rejected and C
    // left as it was. The result is 1, provided the confirmation of A answers true.
    for (const auto& character : pending) {
        auto verdict = verdicts.find(character.canonical_name);
        if (verdict == verdicts.end())
            continue;
        if (!verdict->second)
            TRY(db::reject_pending_character(*db, character.id));
        else if (TRY(db::confirm_pending_character(*db, character.id)))
            ++confirmed;
    }
    return confirmed;
}

}  // namespace quorvel::commands
