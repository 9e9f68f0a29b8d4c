/*
 * Parses one fixed request and runs the fake's own generator over it, so a scripted answer is
 * worked out from the same text a test can read in the request, not kept as a second copy that
 * could drift from it.
 */
#include "fakes/sample_results.hpp"

#include "fakes/analysis_generator.hpp"

namespace quorvel::testing {

const Json& sample_analysis_request() {
    // Parsed on the first call and then shared by reference. The third scene has no title, so
    // read_story labels it "Chapter 2, scene 1". Its text names Eleanor only as "Nell", which
    // makes it the scene where a sentence is found through an alias.
    static const Json request = Json::parse(R"({
        "manuscript": {"title": "The Tin Box", "author": "Ann Lake", "language": "en",
                       "word_count": 160, "version_hash": "sample",
                       "narrative_perspective": "first_person"},
        "characters": [
            {"name": "Margaret", "total_appearances": 3},
            {"name": "Thomas", "total_appearances": 2},
            {"name": "Eleanor", "aliases": ["Nell"], "total_appearances": 2}
        ],
        "scenes": [
            {"chapter": 1, "scene_number": 1, "position": 0, "title": "Chapter 1: The Harbour",
             "characters": ["Margaret", "Thomas"],
             "content": "I met Margaret at the harbour. Margaret said Thomas would be late. Thomas arrived at noon with a crate of letters, and I was cold."},
            {"chapter": 1, "scene_number": 2, "position": 1, "title": "The Letters",
             "characters": ["Margaret", "Eleanor"],
             "content": "Margaret kept the letters in a tin box. \"You will know soon enough,\" Margaret said. I wondered what Eleanor had written."},
            {"chapter": 2, "scene_number": 1, "position": 2,
             "characters": ["Margaret", "Thomas", "Eleanor"],
             "content": "Thomas spoke of Nell and the winter she left. Margaret knew the answer. Then Thomas opened the box, and every letter was addressed to me."}
        ]
    })");
    return request;
}

Json sample_analysis_result(std::string_view type) {
    return generate_analysis(sample_analysis_request(), type);
}

}  // namespace quorvel::testing
